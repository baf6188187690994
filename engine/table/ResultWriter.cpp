#include "table/ResultWriter.h"

#include "files/Errors.h"

#include <cstdint>
#include <mutex>
#include <new>

namespace quorbel {

// Columns from 1 on: the labels are no part of a result.
void WriteTable(const TMergedTable& table, TOutputBuffer& output, const TWriteProgress& progress)
{
    const auto lastRow = static_cast<TMergedTable::Index>(table.RowOrder().Every().Count());
    WriteArea(table, {1, 0, table.ColCount() - 1, lastRow}, {"\r\n", true, false, true}, output, progress);
}

// The one callback both shows how far a save is and stops it: while the
// file waits for a reader, it hears again of the rows written last.
void WriteResult(const TMergedTable& table, const std::string& fileName, const TWriteProgress& progress)
{
    const std::uint64_t total = table.RowOrder().Every().Count() + 1;
    std::mutex progressing;
    std::uint64_t rowsWritten = 0;
    TWriteProgress noting;
    TStopRequested stopRequested;
    if (progress) {
        noting = [&](std::uint64_t written, std::uint64_t all) {
            const std::lock_guard lock(progressing);
            rowsWritten = written;
            return progress(written, all);
        };
        stopRequested = [&] {
            const std::lock_guard lock(progressing);
            return !progress(rowsWritten, total);
        };
    }
    try {
        TOutputFile file(fileName, stopRequested);
        file.Write([&](TOutputBuffer& output) { WriteTable(table, output, noting); });
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory::Writing(fileName);
    }
}

}  // namespace quorbel
