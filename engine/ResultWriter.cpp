#include "ResultWriter.h"

#include "Errors.h"
#include "MappedRow.h"
#include "PieceWorkers.h"
#include "RowCopier.h"
#include "RowReader.h"
#include "Titles.h"

#include <algorithm>
#include <memory>
#include <mutex>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

// As the merge cuts its files: small enough for a piece's output to fit a
// core's buffer, large enough that handing it out costs nothing.
constexpr std::uint64_t kPieceBytes = std::uint64_t{512} << 10;
// Rows read one by one, edited or emptied, in a piece.
constexpr Index kRowsPerPiece = 4096;

// Rows first to end - 1: lines that stand in the output as a file holds
// them, cut through `fields`, or (without fields) rows read one by one.
struct TTablePiece {
    Index first;
    Index end;
    std::string_view lines;
    const TColumnFields* fields;
    std::size_t titles;
};

// How many of a file's fields the columns show at most.
std::size_t FieldsShown(const TColumnFields& fields)
{
    const std::span<const std::int32_t> last = fields.Last();
    return last.empty() ? 0 : static_cast<std::size_t>(*std::max_element(last.begin(), last.end()) + 1);
}

void AddRowsOneByOne(Index first, Index end, std::vector<TTablePiece>& pieces)
{
    while (first < end) {
        const TTablePiece& last = pieces.back();
        if (last.fields || last.end != first || last.end - last.first >= kRowsPerPiece)
            pieces.push_back({first, first, {}, nullptr, 0});
        TTablePiece& piece = pieces.back();
        piece.end = std::min(piece.first + kRowsPerPiece, end);
        first = piece.end;
    }
}

// Lines of about kPieceBytes a piece, by the run's mean line length.
void AddLines(const TRowReader::TRowRun& run, std::size_t shown, std::vector<TTablePiece>& pieces)
{
    const TTextFile& file = *run.file;
    const auto count = static_cast<std::uint64_t>(run.end - run.first);
    const std::uint64_t begin = file.LineStart(run.firstLine);
    const std::uint64_t end = file.NextLineStart(file.LineStart(run.firstLine + count - 1));
    const std::uint64_t perPiece = std::max<std::uint64_t>(1, kPieceBytes * count / std::max<std::uint64_t>(end - begin, 1));
    std::uint64_t start = begin;
    for (std::uint64_t line = 0; line < count; line += perPiece) {
        const std::uint64_t lines = std::min(perPiece, count - line);
        const std::uint64_t stop = line + lines == count ? end : file.LineStart(run.firstLine + line + lines);
        const Index first = run.first + static_cast<Index>(line);
        pieces.push_back({first, first + static_cast<Index>(lines), file.Text(start, stop), run.fields, shown});
        start = stop;
    }
}

std::vector<TTablePiece> Pieces(TRowReader& rows, Index total)
{
    std::vector<TTablePiece> pieces{{0, 1, {}, nullptr, 0}};
    for (const TRowReader::TRowRun& run : rows.RowRuns(1, total)) {
        const std::size_t shown = run.file ? FieldsShown(*run.fields) : 0;
        if (shown > 0)
            AddLines(run, shown, pieces);
        else
            AddRowsOneByOne(run.first, run.end, pieces);
    }
    return pieces;
}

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

// What one core keeps from piece to piece.
struct TTableCut {
    explicit TTableCut(const TMergedTable& table) : rows(table) {}

    TRowReader rows;
    std::unique_ptr<TRowCopier> copier;
    const TColumnFields* copierFields = nullptr;
};

void CutPiece(const TTablePiece& piece, TTableCut& cut, TOutputBuffer& output)
{
    if (!piece.fields)
        return WriteRows(cut.rows, piece.first, piece.end, output);
    if (cut.copierFields != piece.fields) {
        cut.copier = std::make_unique<TRowCopier>(*piece.fields, piece.titles, "\r\n");
        cut.copierFields = piece.fields;
    }
    cut.copier->Copy(piece.lines, output);
}

}  // namespace

// Cut in pieces on the processor's cores, as the merge copies its files:
// rows that show their lines as loaded go through the merge's line copy.
// The progress hears of each piece cut, from the core that cut it.
void WriteTable(const TMergedTable& table, TOutputBuffer& output, const TWriteProgress& progress)
{
    const auto total = static_cast<std::uint64_t>(table.RowCount());
    if (progress && !progress(0, total))
        throw EWriteStopped();
    TRowReader rows(table);
    const std::vector<TTablePiece> pieces = Pieces(rows, static_cast<Index>(total));
    std::mutex progressing;
    std::uint64_t rowsCut = 0;
    const auto cutPieces = [&] {
        return [&, cut = std::make_shared<TTableCut>(table)](std::size_t index, TPieceOutput& piece) {
            const TTablePiece& rowsHere = pieces[index];
            CutPiece(rowsHere, *cut, piece.Bytes());
            if (!progress)
                return;
            const std::lock_guard lock(progressing);
            rowsCut += static_cast<std::uint64_t>(rowsHere.end - rowsHere.first);
            if (!progress(rowsCut, total))
                throw EWriteStopped();
        };
    };
    CutInTurns(pieces.size(), output, cutPieces, {});
    output.Flush();
}

// The one callback both shows how far a save is and stops it: while the
// file waits for a reader, it hears again of the rows written last.
void WriteResult(const TMergedTable& table, const std::string& fileName, const TWriteProgress& progress)
{
    const auto total = static_cast<std::uint64_t>(table.RowCount());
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
    TOutputFile file(fileName, stopRequested);
    file.Write([&](TOutputBuffer& output) { WriteTable(table, output, noting); });
}

}  // namespace quorbel
