#include "ResultWriter.h"

#include "Errors.h"
#include "MappedRow.h"
#include "RowReader.h"
#include "Titles.h"

#include <algorithm>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

// Often enough for a stop to take effect at once, seldom enough to cost
// nothing beside the rows.
constexpr Index kRowsPerProgress = 65536;

void WriteRows(TRowReader& rows, Index from, Index to, TOutputBuffer& output)
{
    for (Index r = from; r < to; ++r) {
        if (const std::optional<std::string_view> line = rows.Line(r)) {
            const TRowReader::TLineFields split = rows.LineFields();
            WriteMappedRow(*line, split.fields, split.fieldOfColumn, output);
        } else {
            const std::span<const std::string_view> cells = rows.Cells(r).subspan(1);
            if (r == 0)
                WriteTitleLine(cells, output);
            else
                WriteCells(cells, output);
        }
    }
}

}  // namespace

void WriteTable(const TMergedTable& table, TOutputBuffer& output, const TWriteProgress& progress)
{
    TRowReader rows(table);
    const Index total = table.RowCount();
    for (Index from = 0; from < total; from += kRowsPerProgress) {
        if (progress && !progress(from, total))
            throw EWriteStopped();
        WriteRows(rows, from, std::min(from + kRowsPerProgress, total), output);
    }
    output.Flush();
}

// The one callback both shows how far a save is and stops it: while the
// file waits for a reader, it hears again of the rows written last.
void WriteResult(const TMergedTable& table, const std::string& fileName, const TWriteProgress& progress)
{
    const auto total = static_cast<std::uint64_t>(table.RowCount());
    std::uint64_t rowsWritten = 0;
    TWriteProgress noting;
    TStopRequested stopRequested;
    if (progress) {
        noting = [&](std::uint64_t written, std::uint64_t all) {
            rowsWritten = written;
            return progress(written, all);
        };
        stopRequested = [&] { return !progress(rowsWritten, total); };
    }
    TOutputFile file(fileName, stopRequested);
    file.Write([&](TOutputBuffer& output) { WriteTable(table, output, noting); });
}

}  // namespace quorbel
