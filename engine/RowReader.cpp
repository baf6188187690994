#include "RowReader.h"

#include <algorithm>

namespace quorbel {

std::span<const std::string_view> TRowReader::Cells(Index r)
{
    cells_.clear();
    if (r < 0 || r >= table_.RowCount())
        return {};
    if (r == 0) {
        for (const TMergedTable::ColumnId column : table_.columns_)
            cells_.push_back(table_.titles_[column]);
        return cells_;
    }
    FollowLayout();
    const TMergedTable::TRowRef row = table_.Row(r);
    const TMergedTable::TSegment& segment = table_.segments_[row.Segment()];
    fields_.clear();
    if (segment.file)
        SplitFields(LineOf(row), fields_);
    const std::span<const std::int32_t> fieldOfId = segment.fieldsById.ForLine(FieldCount(fields_), fieldOfId_);
    const bool anyEdits = !table_.editedCells_.empty();
    for (const TMergedTable::ColumnId column : table_.columns_) {
        if (const std::string* edited = anyEdits ? table_.EditedCell(r, column) : nullptr) {
            cells_.push_back(*edited);
        } else if (column == 0) {
            cells_.push_back(table_.Label(row, label_));
        } else {
            // -1 turns into a field number no line has.
            const auto field = column < fieldOfId.size() ? static_cast<std::size_t>(fieldOfId[column]) : SIZE_MAX;
            cells_.push_back(field < fields_.size() ? fields_[field] : std::string_view{});
        }
    }
    return cells_;
}

std::optional<std::string_view> TRowReader::Line(Index r)
{
    if (r < 1 || r >= table_.RowCount())
        return std::nullopt;
    FollowLayout();
    const TMergedTable::TRowRef row = table_.Row(r);
    if (!table_.segments_[row.Segment()].file || labelsAmongData_
        || (!table_.editedRows_.empty() && table_.editedRows_.count(row.Key()) != 0))
        return std::nullopt;
    lineColumns_ = &ColumnsOfSegment(row.Segment());
    line_ = LineOf(row);
    return line_;
}

TRowReader::TLineFields TRowReader::LineFields()
{
    SplitFields(line_, fields_);
    return {fields_, lineColumns_->ForLine(FieldCount(fields_), fieldOfId_)};
}

// Blocks are only ever added while the columns keep their order, so a block
// number and a line number name the same bytes until the layout changes.
void TRowReader::FollowLayout()
{
    if (layout_ == table_.layout_)
        return;
    layout_ = table_.layout_;
    columnsBySegment_.clear();
    lastSegment_ = SIZE_MAX;
    const auto& columns = table_.columns_;
    // A label cannot be read as a field of a line.
    labelsAmongData_ = std::find(columns.begin() + 1, columns.end(), TMergedTable::ColumnId{0}) != columns.end();
}

// The block's fields by column position, from position 1 on.
const TColumnFields& TRowReader::ColumnsOfSegment(std::size_t segment)
{
    if (columnsBySegment_.size() <= segment)
        columnsBySegment_.resize(table_.segments_.size());
    std::optional<TColumnFields>& known = columnsBySegment_[segment];
    if (!known)
        known = table_.segments_[segment].fieldsById.Gathered(std::span(table_.columns_).subspan(1));
    return *known;
}

// Rows are mostly read in the order of their lines, or the same row twice
// (its line, then its cells): both are found without the line index.
std::string_view TRowReader::LineOf(const TMergedTable::TRowRef& row)
{
    const TMergedTable::TSegment& segment = table_.segments_[row.Segment()];
    const TTextFile& file = *segment.file;
    const std::uint64_t line = segment.firstLine + row.Line();
    const bool sameFile = lastSegment_ == row.Segment();
    if (!sameFile || line != lastLine_)
        lastStart_ = sameFile && line == lastLine_ + 1 ? file.NextLineStart(lastStart_) : file.LineStart(line);
    lastSegment_ = row.Segment();
    lastLine_ = line;
    return file.LineAt(lastStart_);
}

}  // namespace quorbel
