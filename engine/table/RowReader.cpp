#include "table/RowReader.h"

#include <algorithm>

namespace quorbel {

namespace {

// Fewer lines in a row of a sorted table than this are read as rows one by
// one, which costs less than a run of their own.
constexpr std::uint64_t kLinesWorthARun = 16;

}  // namespace

std::span<const std::string_view> TRowReader::Cells(Index r)
{
    cells_.clear();
    if (r < 0 || r >= RowCount())
        return {};
    if (r == 0) {
        for (const TMergedTable::ColumnId column : table_.columns_)
            cells_.push_back(table_.titles_[column]);
        return cells_;
    }
    const TMergedTable::TRowRef row = Row(r);
    const TMergedTable::TSegment& segment = table_.segments_[row.Segment()];
    fields_.clear();
    if (segment.file)
        SplitFields(segment.file->Line(segment.firstLine + row.Line()), fields_);
    const std::span<const std::int32_t> fieldOfId = segment.fieldsById.ForLine(FieldCount(fields_), fieldOfId_);
    const bool anyEdits = !table_.editedCells_.empty();
    const bool anyEmptied = table_.emptied_.HasRow(row.Key());
    for (const TMergedTable::ColumnId column : table_.columns_) {
        if (const std::string* edited = anyEdits ? table_.EditedCell(row, column) : nullptr) {
            cells_.push_back(*edited);
        } else if (anyEmptied && table_.emptied_.Has(row.Key(), column)) {
            cells_.emplace_back();
        } else if (column == 0 || table_.IsSourceColumn(column)) {
            cells_.push_back(table_.LoadedCell(row, column, label_));
        } else {
            // -1 turns into a field number no line has.
            const auto field = column < fieldOfId.size() ? static_cast<std::size_t>(fieldOfId[column]) : SIZE_MAX;
            cells_.push_back(field < fields_.size() ? fields_[field] : std::string_view{});
        }
    }
    return cells_;
}

std::span<const std::string_view> TRowReader::DataCells(Index r)
{
    if (!Line(r)) {
        const std::span<const std::string_view> cells = Cells(r);
        return cells.empty() ? cells : cells.subspan(1);
    }
    const TLineFields line = LineFields();
    dataCells_.clear();
    for (const std::int32_t field : line.fieldOfColumn)
        dataCells_.push_back(static_cast<std::size_t>(field) < line.fields.size() ? line.fields[field]
                                                                                  : std::string_view{});
    return dataCells_;
}

// A loaded line is cut at its tabs, not made into cells.
std::string_view TRowReader::Cell(Index r, Index c)
{
    if (c >= 1 && Line(r)) {
        const TLineFields line = LineFields();
        const auto column = static_cast<std::size_t>(c - 1);
        // -1 turns into a field number no line has.
        const auto field =
            column < line.fieldOfColumn.size() ? static_cast<std::size_t>(line.fieldOfColumn[column]) : SIZE_MAX;
        return field < line.fields.size() ? line.fields[field] : std::string_view{};
    }
    const std::span<const std::string_view> cells = Cells(r);
    return c >= 0 && c < std::ssize(cells) ? cells[static_cast<std::size_t>(c)] : std::string_view{};
}

std::string_view TRowReader::FileName(Index r) const
{
    if (r < 1 || r >= RowCount())
        return {};
    const TMergedTable::TSegment& segment = table_.segments_[Row(r).Segment()];
    return segment.file ? std::string_view(segment.fileName) : std::string_view();
}

std::optional<std::string_view> TRowReader::Line(Index r)
{
    if (r < 1 || r >= RowCount())
        return std::nullopt;
    FollowLayout();
    const TMergedTable::TRowRef row = Row(r);
    const TMergedTable::TSegment& segment = table_.segments_[row.Segment()];
    if (!segment.file || labelsAmongData_ || (!table_.editedRows_.empty() && table_.editedRows_.count(row.Key()) != 0)
        || table_.emptied_.HasRow(row.Key()))
        return std::nullopt;
    lineColumns_ = &ColumnsOfSegment(row.Segment());
    // Rows mostly follow their lines' order, and the next line is found
    // from the last one without the line index.
    const TTextFile& file = *segment.file;
    const std::uint64_t line = segment.firstLine + row.Line();
    lastStart_ = lastSegment_ == row.Segment() && line > lastLine_ ? file.LineStartAfter(line, lastLine_, lastStart_)
                                                                   : file.LineStart(line);
    lastSegment_ = row.Segment();
    lastLine_ = line;
    line_ = file.LineAt(lastStart_);
    return line_;
}

void TRowReader::IndexEveryLine() const
{
    for (const TMergedTable::TSegment& segment : table_.segments_)
        if (segment.file)
            segment.file->IndexEveryLine();
}

void TRowReader::PrefetchLine(Index r) const
{
    if (r < 1 || r >= RowCount())
        return;
    const TMergedTable::TRowRef row = Row(r);
    const TMergedTable::TSegment& segment = table_.segments_[row.Segment()];
    if (segment.file)
        segment.file->PrefetchLine(segment.firstLine + row.Line());
}

// A block number and a line number name the same bytes until the table is
// cleared, which is a change of layout too.
void TRowReader::ForgetLayout()
{
    layout_ = table_.layout_;
    columnsBySegment_.clear();
    lastSegment_ = SIZE_MAX;
    const auto& columns = table_.columns_;
    // A label, or a file's name, cannot be read as a field of a line.
    labelsAmongData_ = std::find(columns.begin() + 1, columns.end(), TMergedTable::ColumnId{0}) != columns.end()
        || std::any_of(columns.begin(), columns.end(),
                       [this](TMergedTable::ColumnId column) { return table_.IsSourceColumn(column); });
}

// The block's fields by column position, from position 1 on.
void TRowReader::GatherColumns(std::size_t segment)
{
    if (columnsBySegment_.size() <= segment)
        columnsBySegment_.resize(table_.segments_.size());
    columnsBySegment_[segment] = table_.segments_[segment].fieldsById.Gathered(std::span(table_.columns_).subspan(1));
}

std::vector<TRowReader::TRowRun> TRowReader::RowRuns(Index first, Index end)
{
    FollowLayout();
    std::vector<std::uint64_t> editedRows(table_.editedRows_.begin(), table_.editedRows_.end());
    std::sort(editedRows.begin(), editedRows.end());
    std::vector<TRowRun> runs;
    first = std::max<Index>(first, 1);
    end = std::min(end, RowCount());
    if (first >= end)
        return runs;
    order_.ForRuns(static_cast<std::uint64_t>(first - 1), static_cast<std::uint64_t>(end - first),
                   [&](const TRowOrder::TRun& run) {
                       AddRowRuns(first, run, editedRows, runs);
                       first += static_cast<Index>(run.count);
                   });
    return runs;
}

// A row's key is its block and line, so the rows of one run have
// consecutive keys and the edited ones among them are found by a search.
void TRowReader::AddRowRuns(Index first, const TRowOrder::TRun& run, const std::vector<std::uint64_t>& editedRows,
                            std::vector<TRowRun>& runs)
{
    const TMergedTable::TSegment& segment = table_.segments_[run.segment];
    const std::uint64_t firstKey = TMergedTable::TRowRef(run.segment, run.firstLine).Key();
    const std::uint64_t endKey = firstKey + run.count;
    // Rows of a sorted table come one by one, and go into one run.
    const auto oneByOne = [&](std::uint64_t from, std::uint64_t to) {
        if (to <= from)
            return;
        const Index begin = first + static_cast<Index>(from - firstKey);
        if (!runs.empty() && !runs.back().file && runs.back().end == begin)
            runs.back().end += static_cast<Index>(to - from);
        else
            runs.push_back({begin, begin + static_cast<Index>(to - from), nullptr, 0, nullptr});
    };
    const bool shortRun = !order_.Loaded() && run.count < kLinesWorthARun;
    if (shortRun || !segment.file || labelsAmongData_ || table_.emptied_.HasRowIn(firstKey, endKey))
        return oneByOne(firstKey, endKey);
    const TColumnFields* fields = &ColumnsOfSegment(run.segment);
    std::uint64_t from = firstKey;
    auto edited = std::lower_bound(editedRows.begin(), editedRows.end(), firstKey);
    while (from < endKey) {
        const bool anyEdited = edited != editedRows.end();
        const std::uint64_t to = anyEdited ? std::min(*edited, endKey) : endKey;
        if (to > from) {
            const Index r = first + static_cast<Index>(from - firstKey);
            const std::uint64_t line = segment.firstLine + run.firstLine + (from - firstKey);
            runs.push_back({r, r + static_cast<Index>(to - from), segment.file.get(), line, fields});
        }
        oneByOne(to, std::min(to + 1, endKey));
        from = to + 1;
        if (anyEdited)
            ++edited;
    }
}

}  // namespace quorbel
