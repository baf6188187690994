#include "table/TableText.h"

#include "files/Errors.h"
#include "stream/PieceWorkers.h"
#include "stream/RowCopier.h"
#include "table/RowReader.h"
#include "text/LineIndex.h"
#include "text/MappedRow.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"
#include "titles/Titles.h"

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <numeric>
#include <span>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

// As the merge cuts its files: small enough for a piece's output to fit a
// core's buffer, large enough that handing it out costs nothing.
constexpr std::uint64_t kPieceBytes = std::uint64_t{512} << 10;
// Rows read cell by cell in a piece.
constexpr Index kRowsPerPiece = 4096;
// Rows read one by one whose lines are asked for a batch ahead.
constexpr Index kRowsAhead = 32;

// Rows first to end - 1: lines that a file holds as they show, cut through
// `fields`, or (without fields) rows read cell by cell.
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

class TAreaWriter {
public:
    TAreaWriter(const TMergedTable& table, const TTableArea& area, const TTextForm& form)
        : table_(table), area_(area), form_(form), order_(form.everyRow ? table.RowOrder().Every() : table.RowOrder()),
          rows_(table, order_)
    {
    }

    void Write(TOutputBuffer& output, const TWriteProgress& progress);

private:
    // What one core keeps from piece to piece.
    struct TCut {
        TCut(const TMergedTable& table, const TRowOrder& order) : rows(table, order) {}

        TRowReader rows;
        std::unique_ptr<TRowCopier> copier;
        const TColumnFields* copierFields = nullptr;
        std::string converted;
    };

    std::vector<TTablePiece> Pieces();
    const TColumnFields& AreaFields(const TColumnFields& fromColumnOne);
    void AddLines(const TRowReader::TRowRun& run, const TColumnFields& fields, std::vector<TTablePiece>& pieces) const;
    static void AddRowsOneByOne(Index first, Index end, std::vector<TTablePiece>& pieces);
    void IndexEveryLineIfWorth(const std::vector<TTablePiece>& pieces) const;
    void CutPiece(const TTablePiece& piece, TCut& cut, TOutputBuffer& output) const;
    static void PrefetchLines(Index first, Index end, TCut& cut);
    void WriteRow(Index r, TCut& cut, TOutputBuffer& output) const;
    bool WriteLine(Index r, TCut& cut, TOutputBuffer& output) const;

    const TMergedTable& table_;
    const TTableArea area_;
    const TTextForm form_;
    const TRowOrder& order_;
    TRowReader rows_;
    // By the columns of a block from column 1 on, those of the area.
    std::map<const TColumnFields*, TColumnFields> areaFields_;
};

std::vector<TTablePiece> TAreaWriter::Pieces()
{
    std::vector<TTablePiece> pieces;
    Index first = area_.top;
    if (first == 0) {
        pieces.push_back({0, 1, {}, nullptr, 0});
        first = 1;
    }
    // The labels are no field of a line.
    const bool labels = area_.left == 0;
    for (const TRowReader::TRowRun& run : rows_.RowRuns(first, area_.bottom + 1)) {
        const TColumnFields* fields = run.file && !labels ? &AreaFields(*run.fields) : nullptr;
        if (fields && FieldsShown(*fields) > 0)
            AddLines(run, *fields, pieces);
        else
            AddRowsOneByOne(run.first, run.end, pieces);
    }
    return pieces;
}

const TColumnFields& TAreaWriter::AreaFields(const TColumnFields& fromColumnOne)
{
    if (area_.left == 1 && area_.right == table_.ColCount() - 1)
        return fromColumnOne;
    const auto known = areaFields_.find(&fromColumnOne);
    if (known != areaFields_.end())
        return known->second;
    std::vector<Index> positions(static_cast<std::size_t>(std::max<Index>(area_.right - area_.left + 1, 0)));
    std::iota(positions.begin(), positions.end(), area_.left - 1);
    return areaFields_[&fromColumnOne] = fromColumnOne.Gathered(std::span<const Index>(positions));
}

// Lines of about kPieceBytes a piece, by the run's mean line length.
void TAreaWriter::AddLines(const TRowReader::TRowRun& run, const TColumnFields& fields,
                           std::vector<TTablePiece>& pieces) const
{
    const TTextFile& file = *run.file;
    const auto count = static_cast<std::uint64_t>(run.end - run.first);
    const std::uint64_t begin = file.LineStart(run.firstLine);
    const std::uint64_t end = file.NextLineStart(file.LineStart(run.firstLine + count - 1));
    const std::uint64_t perPiece =
        std::max<std::uint64_t>(1, kPieceBytes * count / std::max<std::uint64_t>(end - begin, 1));
    std::uint64_t start = begin;
    for (std::uint64_t line = 0; line < count; line += perPiece) {
        const std::uint64_t lines = std::min(perPiece, count - line);
        const std::uint64_t stop = line + lines == count ? end : file.LineStart(run.firstLine + line + lines);
        const Index first = run.first + static_cast<Index>(line);
        pieces.push_back(
            {first, first + static_cast<Index>(lines), file.Text(start, stop), &fields, FieldsShown(fields)});
        start = stop;
    }
}

void TAreaWriter::AddRowsOneByOne(Index first, Index end, std::vector<TTablePiece>& pieces)
{
    while (first < end) {
        if (pieces.empty() || pieces.back().fields || pieces.back().end != first
            || pieces.back().end - pieces.back().first >= kRowsPerPiece)
            pieces.push_back({first, first, {}, nullptr, 0});
        TTablePiece& piece = pieces.back();
        piece.end = std::min(piece.first + kRowsPerPiece, end);
        first = piece.end;
    }
}

void TAreaWriter::CutPiece(const TTablePiece& piece, TCut& cut, TOutputBuffer& output) const
{
    // Lines that are UTF-8 as a whole are so in every cell: tabs and line
    // ends are no part of a longer character.
    if (!piece.fields || (form_.inUtf8 && !IsUtf8(piece.lines))) {
        for (Index r = piece.first; r < piece.end; ++r) {
            if ((r - piece.first) % kRowsAhead == 0)
                PrefetchLines(r == piece.first ? r : r + kRowsAhead, std::min(r + 2 * kRowsAhead, piece.end), cut);
            WriteRow(r, cut, output);
        }
        return;
    }
    if (cut.copierFields != piece.fields) {
        cut.copier = std::make_unique<TRowCopier>(*piece.fields, piece.titles, form_.lineEnd);
        cut.copierFields = piece.fields;
    }
    cut.copier->Copy(piece.lines, output);
}

// Found on its own, a line costs skipping half a group of the line index on
// average; finding every start costs going through each line once, and is
// kept for the next time.
void TAreaWriter::IndexEveryLineIfWorth(const std::vector<TTablePiece>& pieces) const
{
    std::uint64_t oneByOne = 0;
    for (const TTablePiece& piece : pieces)
        if (!piece.fields)
            oneByOne += static_cast<std::uint64_t>(piece.end - piece.first);
    if (oneByOne * (TLineIndex::kGroupLines / 2) >= table_.RowOrder().Every().Count())
        rows_.IndexEveryLine();
}

// Each of a sorted table's rows lies elsewhere in its file, and would wait
// for memory on its own: the lines of a batch are asked for together, a
// batch before they are read.
void TAreaWriter::PrefetchLines(Index first, Index end, TCut& cut)
{
    for (Index r = first; r < end; ++r)
        cut.rows.PrefetchLine(r);
}

// The rows of a sorted table come one by one; those that show their loaded
// line are still copied from it, not read cell by cell.
bool TAreaWriter::WriteLine(Index r, TCut& cut, TOutputBuffer& output) const
{
    if (r == 0 || area_.left != 1 || area_.right != table_.ColCount() - 1)
        return false;
    const std::optional<std::string_view> line = cut.rows.Line(r);
    if (!line || (form_.inUtf8 && !IsUtf8(*line)))
        return false;
    const TRowReader::TLineFields fields = cut.rows.LineFields();
    WriteMappedRow(*line, fields.fields, fields.fieldOfColumn, output, form_.lineEnd);
    return true;
}

// A row that shows its loaded line is never made into cells: that would
// find its line a second time and look up every cell among the edits.
void TAreaWriter::WriteRow(Index r, TCut& cut, TOutputBuffer& output) const
{
    if (WriteLine(r, cut, output))
        return;
    const std::span<const std::string_view> cells = cut.rows.Cells(r);
    if (r == 0 && form_.titleLine) {
        const auto from = static_cast<std::size_t>(area_.left);
        return WriteTitleLine(cells.subspan(from, static_cast<std::size_t>(area_.right + 1) - from), output,
                              form_.lineEnd);
    }
    // Columns past the table's stay empty.
    const Index width = std::ssize(cells);
    for (Index c = area_.left; c <= area_.right; ++c) {
        if (c > area_.left)
            output.Append('\t');
        if (c >= width)
            continue;
        const std::string_view cell = cells[static_cast<std::size_t>(c)];
        if (form_.inUtf8 && !IsUtf8(cell)) {
            cut.converted = Windows1252ToUtf8(cell);
            output.Append(cut.converted);
        } else {
            output.Append(cell);
        }
    }
    output.Append(form_.lineEnd);
}

void TAreaWriter::Write(TOutputBuffer& output, const TWriteProgress& progress)
{
    const auto total = static_cast<std::uint64_t>(std::max<Index>(area_.bottom - area_.top + 1, 0));
    if (progress && !progress(0, total))
        throw EWriteStopped();
    const std::vector<TTablePiece> pieces = Pieces();
    IndexEveryLineIfWorth(pieces);
    std::mutex progressing;
    std::uint64_t rowsCut = 0;
    bool stopped = false;
    const auto cutPieces = [&] {
        return [&, cut = std::make_shared<TCut>(table_, order_)](std::size_t index, TPieceOutput& piece) {
            const TTablePiece& rows = pieces[index];
            CutPiece(rows, *cut, piece.Bytes());
            if (!progress)
                return;
            // Asked once to stop, the progress is not asked again.
            const std::lock_guard lock(progressing);
            rowsCut += static_cast<std::uint64_t>(rows.end - rows.first);
            stopped = stopped || !progress(rowsCut, total);
            if (stopped)
                throw EWriteStopped();
        };
    };
    CutInTurns(pieces.size(), output, cutPieces, {});
    output.Flush();
}

}  // namespace

void WriteArea(const TMergedTable& table, const TTableArea& area, const TTextForm& form, TOutputBuffer& output,
               const TWriteProgress& progress)
{
    TAreaWriter(table, area, form).Write(output, progress);
}

}  // namespace quorbel
