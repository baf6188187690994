/*
 * Holds the merged grid as a list of column ids, with titles kept per id, and a row order whose
 * entries name a segment and a line in it. A cell read turns its position into an id and a row
 * reference, then checks edited cells, then emptied areas, then the segment's file bytes. Edits
 * are keyed by the row's 64-bit reference, not its position, so they follow their rows through
 * sorts and moves. Changes to the columns' number or order bump layout_. Emptyings form a stack,
 * undone last first, that keeps what each one removed.
 */
#include "table/MergedTable.h"

#include "files/Errors.h"

#include <algorithm>
#include <charconv>
#include <span>
#include <utility>

namespace quorbel {

// One column, the label id 0, and one title, the corner cell; with the row order empty, RowCount
// is 1.
TMergedTable::TMergedTable() : columns_{0}, titles_(1) {}

void TMergedTable::SetColCount(Index count)
{
    // The label column always stays, and fixed columns are cut so one column stays unfixed: count
    // 3 with fixedCols_ 3 leaves 2 fixed.
    count = std::max<Index>(count, 1);
    if (count <= fixedCols_)
        fixedCols_ = count - 1;
    if (count != ColCount())
        ++layout_;
    // New columns get ids past every title ever made, so a column dropped by shrinking never comes
    // back with its old title.
    if (count > ColCount())
        AddColumns(count - ColCount());
    else
        columns_.resize(static_cast<std::size_t>(count));
}

void TMergedTable::SetRowCount(Index count)
{
    count = std::max<Index>(count, 1);
    if (count <= fixedRows_)
        fixedRows_ = count - 1;
    if (count <= RowCount()) {
        // count includes the title row, so count - 1 data rows remain.
        rows_.Truncate(static_cast<std::uint64_t>(count - 1));
        return;
    }
    const auto added = static_cast<std::uint64_t>(count - RowCount());
    // Added rows get their own segment with no file, so they show neither labels nor loaded cells.
    segments_.push_back(TSegment{});
    rows_.Append(segments_.size() - 1, added);
}

void TMergedTable::SetFixedCols(Index count)
{
    if (count < 0)
        throw EInvalidGridOperation("Gitterindex außerhalb des zulässigen Bereichs");
    // Keeping fixed columns below the total leaves one column unfixed, as SetColCount does when
    // shrinking.
    if (count >= ColCount())
        throw EInvalidGridOperation("Die Anzahl fester Spalten muss kleiner sein als die Spaltenanzahl");
    fixedCols_ = count;
}

void TMergedTable::SetFixedRows(Index count)
{
    if (count < 0)
        throw EInvalidGridOperation("Gitterindex außerhalb des zulässigen Bereichs");
    if (count >= RowCount())
        throw EInvalidGridOperation("Die Anzahl fester Zeilen muss kleiner sein als die Zeilenanzahl");
    fixedRows_ = count;
}

void TMergedTable::AddColumns(Index count)
{
    for (Index i = 0; i < count; ++i) {
        columns_.push_back(static_cast<ColumnId>(titles_.size()));
        titles_.emplace_back();
    }
}

const std::string* TMergedTable::EditedCell(const TRowRef& row, ColumnId column) const
{
    // Skips building and hashing a key when nothing was ever edited.
    if (editedCells_.empty())
        return nullptr;
    const auto found = editedCells_.find({row.Key(), column});
    return found == editedCells_.end() ? nullptr : &found->second;
}

std::string_view TMergedTable::Label(const TRowRef& row, std::string& label) const
{
    const TSegment& segment = segments_[row.Segment()];
    if (!segment.file)
        return {};
    label.resize(24);
    const auto end = std::to_chars(label.data(), label.data() + label.size(), segment.firstLabel + row.Line()).ptr;
    return {label.data(), static_cast<std::size_t>(end - label.data())};
}

std::string_view TMergedTable::LoadedCell(const TRowRef& row, ColumnId column, std::string& label) const
{
    if (column == 0)
        return Label(row, label);
    const TSegment& segment = segments_[row.Segment()];
    if (!segment.file)
        return {};
    // A source column shows the file's name in every row of a file segment; rows of fileless
    // segments returned above.
    if (IsSourceColumn(column))
        return segment.fileName;
    const std::string_view line = segment.file->Line(segment.firstLine + row.Line());
    // Lines count from the block's first data line; FieldIn is negative where this file does not
    // fill the column.
    const std::int32_t field = segment.fieldsById.FieldIn(column, line);
    if (field < 0)
        return {};
    return quorbel::FieldOf(line, static_cast<std::size_t>(field));
}

std::string_view TMergedTable::DataCell(Index r, ColumnId column, std::string& label) const
{
    // Finding a row among its runs is the costly part of a cell's look-up.
    const TRowRef row = Row(r);
    // Edits come before emptied areas because EmptyCells takes out the edits under its area, so
    // any edit found here was written after it.
    if (const std::string* edited = EditedCell(row, column))
        return *edited;
    if (emptied_.Has(row.Key(), column))
        return {};
    return LoadedCell(row, column, label);
}

std::string_view TMergedTable::CellView(Index c, Index r, std::string& label) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return {};
    const ColumnId column = columns_[static_cast<std::size_t>(c)];
    // Row 0 is always the title, even in the label column, where titles_[0] is the corner.
    if (r == 0)
        return titles_[column];
    return DataCell(r, column, label);
}

std::string TMergedTable::Cell(Index c, Index r) const
{
    std::string label;
    // The view may point into label, so it is copied before label goes.
    return std::string(CellView(c, r, label));
}

std::string TMergedTable::CellStart(Index c, Index r, std::size_t limit) const
{
    std::string label;
    // substr clamps limit to the cell's size: a short cell comes back whole.
    return std::string(CellView(c, r, label).substr(0, limit));
}

std::size_t TMergedTable::CellSize(Index c, Index r) const
{
    std::string label;
    return CellView(c, r, label).size();
}

void TMergedTable::SetCell(Index c, Index r, std::string_view text)
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return;
    const ColumnId column = columns_[static_cast<std::size_t>(c)];
    if (r == 0) {
        titles_[column] = text;
        return;
    }
    // Keyed by the row's reference, not r, so after a sort or move the edit stays with the same
    // row.
    editedCells_[CellKey(r, column)] = text;
    editedRows_.insert(RowKey(r));
}

std::optional<std::string> TMergedTable::WrittenCell(Index c, Index r) const
{
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return std::nullopt;
    const ColumnId column = columns_[static_cast<std::size_t>(c)];
    if (r == 0)
        return titles_[column];
    if (const std::string* edited = EditedCell(Row(r), column))
        return *edited;
    return std::nullopt;
}

// The row stays among the edited ones: that only sends it down the slower,
// always right path when it is written out.
void TMergedTable::RestoreCell(Index c, Index r, const std::optional<std::string>& written)
{
    if (written) {
        SetCell(c, r, *written);
        return;
    }
    // With nothing written, a title becomes empty and a data cell drops its edit, showing the
    // loaded or emptied text again.
    if (c < 0 || r < 0 || c >= ColCount() || r >= RowCount())
        return;
    if (r == 0)
        titles_[columns_[static_cast<std::size_t>(c)]].clear();
    else
        editedCells_.erase(CellKey(r, columns_[static_cast<std::size_t>(c)]));
}

void TMergedTable::EmptyCells(Index left, Index top, Index right, Index bottom)
{
    left = std::max<Index>(left, 0);
    right = std::min(right, ColCount() - 1);
    // top is left as it is, because the title row and the data rows are handled apart:
    // EmptyCells(1, 0, 2, 5) empties the titles and data rows 1 to 5 of positions 1 and 2.
    bottom = std::min(bottom, RowCount() - 1);
    std::vector<ColumnId> columns;
    if (left <= right)
        columns.assign(columns_.begin() + left, columns_.begin() + right + 1);
    TEmptying emptying;
    if (top <= 0 && bottom >= 0)
        for (const ColumnId column : columns)
            emptying.titles.emplace_back(column, std::exchange(titles_[column], std::string()));
    std::vector<TEmptiedAreas::TRowSpan> rows = RowSpans(std::max<Index>(top, 1), bottom);
    // Push adds the area as a new top layer; LastHas below tests only that layer.
    emptied_.Push(std::move(rows), std::move(columns));
    // What the user wrote there before would show through the area.
    for (auto cell = editedCells_.begin(); cell != editedCells_.end();) {
        if (emptied_.LastHas(cell->first.row, cell->first.column)) {
            emptying.cells.emplace_back(cell->first, std::move(cell->second));
            cell = editedCells_.erase(cell);
        } else {
            ++cell;
        }
    }
    emptyings_.push_back(std::move(emptying));
}

// A sorted table's rows come as runs of their loaded order: a list of a
// span per row would take longer to sort than the rows took to sort.
std::vector<TEmptiedAreas::TRowSpan> TMergedTable::RowSpans(Index first, Index last) const
{
    std::vector<TEmptiedAreas::TRowSpan> spans;
    if (first > last)
        return spans;
    rows_.ForLoadedRuns(static_cast<std::uint64_t>(first - 1), static_cast<std::uint64_t>(last - first + 1),
                        [&spans](const TRowOrder::TRun& run) {
                            const std::uint64_t key = TRowRef(run.segment, run.firstLine).Key();
                            spans.push_back({key, key + run.count});
                        });
    return spans;
}

void TMergedTable::UndoEmptyCells()
{
    if (emptyings_.empty())
        return;
    // The area is popped together with its record of what it took, which keeps emptied_ and
    // emptyings_ at equal height.
    emptied_.Pop();
    for (auto& [column, title] : emptyings_.back().titles)
        titles_[column] = std::move(title);
    for (auto& [key, text] : emptyings_.back().cells)
        editedCells_[key] = std::move(text);
    emptyings_.pop_back();
}

std::optional<TMergedTable::TRowSource> TMergedTable::RowSource(Index r) const
{
    if (r < 1 || r >= RowCount())
        return std::nullopt;
    const TRowRef row = Row(r);
    const TSegment& segment = segments_[row.Segment()];
    if (!segment.file)
        return std::nullopt;
    // + 1 turns the line, which counts from 0, into one counted from 1.
    return TRowSource{segment.fileName, segment.firstLine + row.Line() + 1};
}

// Read from each file's title line, so the table keeps no spelling of its own.
std::vector<TMergedTable::TTitleSource> TMergedTable::TitleSources(Index c) const
{
    std::vector<TTitleSource> sources;
    if (c < 1 || c >= ColCount())
        return sources;
    const ColumnId column = columns_[static_cast<std::size_t>(c)];
    for (const TSegment& segment : segments_) {
        // Ids at or past Size() came after this block was appended; the block fills none of them.
        if (!segment.file || column >= segment.fieldsById.Size())
            continue;
        const std::int32_t field = segment.fieldsById.Last()[column];
        if (field < 0)
            continue;
        const TTitleSource source{segment.fileName,
                                  FieldOf(segment.file->Line(segment.titleLine), static_cast<std::size_t>(field))};
        // The same file name with the same spelling is listed once; views compare by content.
        if (std::find(sources.begin(), sources.end(), source) == sources.end())
            sources.push_back(source);
    }
    return sources;
}

TColumnSources TMergedTable::Sources(std::vector<std::string>& fileNames) const
{
    TColumnSources sources;
    fileNames.clear();
    for (Index c = 1; c < ColCount(); ++c)
        sources.titles.push_back(titles_[columns_[static_cast<std::size_t>(c)]]);
    // One list per data column, at c - 1, since column 0 holds labels.
    sources.sources.resize(sources.titles.size());
    std::vector<std::string_view> titles;
    for (const TSegment& segment : segments_) {
        if (!segment.file)
            continue;
        const std::size_t file = fileNames.size();
        fileNames.push_back(segment.fileName);
        sources.filesWithRows.push_back(true);
        sources.compressions.push_back(segment.file->Compression());
        // titles views the title line's fields and is refilled for each segment.
        SplitFields(segment.file->Line(segment.titleLine), titles);
        const std::span<const std::int32_t> fieldOfId = segment.fieldsById.Last();
        for (Index c = 1; c < ColCount(); ++c) {
            const ColumnId column = columns_[static_cast<std::size_t>(c)];
            const std::int32_t field = column < fieldOfId.size() ? fieldOfId[column] : -1;
            if (field >= 0 && static_cast<std::size_t>(field) < titles.size())
                sources.sources[static_cast<std::size_t>(c - 1)].push_back(
                    {file, std::string(titles[static_cast<std::size_t>(field)])});
        }
    }
    return sources;
}

void TMergedTable::MoveColumn(Index from, Index to)
{
    const Index count = ColCount();
    // Fixed columns neither move nor get passed over. Moving from 1 to 3 turns [a b c d] into [a c
    // d b]; moving from 3 to 1 turns it into [a d b c].
    if (from < fixedCols_ || to < fixedCols_ || from >= count || to >= count || from == to)
        return;
    ++layout_;
    const auto begin = columns_.begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

std::vector<std::uint32_t> TMergedTable::TakeColumns(Index first, Index last)
{
    // The label column and fixed columns cannot be taken. A refusal returns an empty list, which
    // PutColumnsBack inserts as nothing.
    if (first < std::max<Index>(fixedCols_, 1) || last >= ColCount() || first > last)
        return {};
    ++layout_;
    const auto begin = columns_.begin() + first;
    const auto end = columns_.begin() + last + 1;
    std::vector<std::uint32_t> taken(begin, end);
    columns_.erase(begin, end);
    return taken;
}

void TMergedTable::PutColumnsBack(Index first, const std::vector<std::uint32_t>& taken)
{
    ++layout_;
    // Titles and fields are kept by id, so reinserting the ids brings the columns back whole.
    columns_.insert(columns_.begin() + first, taken.begin(), taken.end());
}

bool TMergedTable::Fills(const TSegment& segment, ColumnId column)
{
    // A block fills a column when its current fields map that id to a field; ids newer than the
    // block fall outside its Size().
    return segment.file && column < segment.fieldsById.Size() && segment.fieldsById.Last()[column] >= 0;
}

std::optional<std::string> TMergedTable::JoinRefused(Index left, Index right) const
{
    const Index first = std::max<Index>(fixedCols_, 1);
    if (left < first || right < first || left >= ColCount() || right >= ColCount() || left == right)
        return "Only two different data columns can be joined.";
    const ColumnId leftColumn = columns_[static_cast<std::size_t>(left)];
    const ColumnId rightColumn = columns_[static_cast<std::size_t>(right)];
    for (const TSegment& segment : segments_) {
        if (Fills(segment, leftColumn) && Fills(segment, rightColumn))
            return "The file " + segment.fileName + " fills both columns: a row of it would hold two values.";
    }
    const bool typed = std::any_of(editedCells_.begin(), editedCells_.end(),
                                   [rightColumn](const auto& cell) { return cell.first.column == rightColumn; });
    if (typed || emptied_.HasColumn(rightColumn) || IsSourceColumn(rightColumn) || IsSourceColumn(leftColumn))
        return "A join takes loaded cells only, and column " + std::to_string(right)
            + " holds cells typed, emptied or named after their files.";
    return std::nullopt;
}

TMergedTable::TJoin TMergedTable::JoinColumns(Index left, Index right)
{
    const ColumnId leftColumn = columns_[static_cast<std::size_t>(left)];
    const ColumnId rightColumn = columns_[static_cast<std::size_t>(right)];
    TJoin join{right, rightColumn, {}};
    // from maps each id to the id whose field it takes. Every id maps to itself, except that left
    // takes right's field and right takes none.
    std::vector<std::size_t> from(titles_.size());
    for (std::size_t column = 0; column < from.size(); ++column)
        from[column] = column;
    from[leftColumn] = rightColumn;
    from[rightColumn] = SIZE_MAX;
    for (TSegment& segment : segments_) {
        // Every block's fields are kept, changed or not, so UndoJoin can put them back by index.
        join.fieldsBefore.push_back(segment.fieldsById);
        if (Fills(segment, rightColumn))
            segment.fieldsById = segment.fieldsById.Gathered(std::span<const std::size_t>(from));
    }
    ++layout_;
    // Only the position goes; the id and its title stay, so UndoJoin can put it back at
    // join.right.
    columns_.erase(columns_.begin() + right);
    return join;
}

void TMergedTable::UndoJoin(const TJoin& join)
{
    // Blocks appended after the join never had the right column's fields.
    const std::size_t joined = std::min(segments_.size(), join.fieldsBefore.size());
    for (std::size_t segment = 0; segment < joined; ++segment)
        segments_[segment].fieldsById = join.fieldsBefore[segment];
    ++layout_;
    columns_.insert(columns_.begin() + join.right, join.rightColumn);
}

void TMergedTable::AddSourceColumn(std::string title)
{
    AddColumns(1);
    ++layout_;
    // The id just made by AddColumns is, for now, the last in columns_.
    sourceColumns_.push_back(columns_.back());
    titles_[columns_.back()] = std::move(title);
}

void TMergedTable::RemoveSourceColumn()
{
    if (sourceColumns_.empty())
        return;
    ++layout_;
    // Erased by id, so the column is found wherever it was moved.
    std::erase(columns_, sourceColumns_.back());
    sourceColumns_.pop_back();
}

bool TMergedTable::HoldsFileNames(Index c) const
{
    return c > 0 && c < ColCount() && IsSourceColumn(columns_[static_cast<std::size_t>(c)]);
}

bool TMergedTable::IsSourceColumn(ColumnId column) const
{
    return std::find(sourceColumns_.begin(), sourceColumns_.end(), column) != sourceColumns_.end();
}

void TMergedTable::MoveRow(Index from, Index to)
{
    const Index first = std::max<Index>(fixedRows_, 1);
    const Index count = RowCount();
    // Row 0 and fixed rows stay put; positions minus 1 are the order's indices.
    if (from < first || to < first || from >= count || to >= count || from == to)
        return;
    rows_.Move(static_cast<std::uint64_t>(from - 1), static_cast<std::uint64_t>(to - 1));
}

TRowOrder TMergedTable::RowsDeleted(Index top, Index bottom) const
{
    // Works on a copy: the table keeps its order until the result is swapped in with SwapRowOrder,
    // and the old order can be kept for undo.
    TRowOrder order = rows_;
    top = std::max<Index>(top, 1);
    bottom = std::min(bottom, RowCount() - 1);
    if (top <= bottom)
        order.Erase(static_cast<std::uint64_t>(top - 1), static_cast<std::uint64_t>(bottom - top + 1));
    return order;
}

// Drops every file and edit, so no text of the old content can show again
// when the table grows.
void TMergedTable::DeleteDataTable()
{
    rows_.Clear();
    segments_.clear();
    ++layout_;
    editedCells_.clear();
    editedRows_.clear();
    emptied_.Clear();
    emptyings_.clear();
    // Back to the state the constructor makes: the label column alone, with its corner title.
    columns_.assign(1, 0);
    titles_.assign(1, std::string());
    sourceColumns_.clear();
    fixedCols_ = 0;
    fixedRows_ = 0;
}

void TMergedTable::Append(TFileBlock block)
{
    const TBlockValues& values = block.Values;
    const std::size_t rowCount = values.RowCount();
    // An empty block changes nothing, not even titles or columns.
    if (rowCount == 0)
        return;
    const Index first = RowCount();
    const auto width = static_cast<Index>(values.Width());
    // Block column k uses whatever column stands at position k + 1; columns are added only where
    // the block is wider.
    if (width + 1 > ColCount())
        SetColCount(width + 1);
    const auto titleCount = std::min<Index>(static_cast<Index>(block.ColNames.size()), ColCount() - 1);
    for (Index k = 0; k < titleCount; ++k) {
        // Empty names leave the titles of earlier blocks; the others are moved out of the block.
        if (!block.ColNames[static_cast<std::size_t>(k)].empty())
            titles_[columns_[static_cast<std::size_t>(k + 1)]] = std::move(block.ColNames[static_cast<std::size_t>(k)]);
    }
    // Block column k is the column at position k + 1; by id, the labels' id
    // and any column the block does not reach take none of its fields.
    std::vector<std::size_t> blockColumnOfId(titles_.size(), SIZE_MAX);
    for (Index k = 0; k < width; ++k) {
        const ColumnId column = columns_[static_cast<std::size_t>(k + 1)];
        // Where the label column was moved into the block's range, that block column stays
        // unshown, because id 0 never takes a field.
        if (column != 0)
            blockColumnOfId[column] = static_cast<std::size_t>(k);
    }
    // firstLabel is the table row where the block starts, so labels keep counting the load's rows
    // however the rows move later.
    TSegment segment{values.File(),
                     values.FileName(),
                     values.TitleLine(),
                     values.FirstLine(),
                     first,
                     values.Fields().Gathered(std::span<const std::size_t>(blockColumnOfId))};
    segments_.push_back(std::move(segment));
    rows_.Append(segments_.size() - 1, rowCount);
    // The block added at least one row and one column past row 0 and column 0, so fixing the
    // titles and labels keeps each fixed count below its total.
    if (RowCount() > 1)
        fixedRows_ = 1;
    if (ColCount() > 1)
        fixedCols_ = 1;
}

}  // namespace quorbel
