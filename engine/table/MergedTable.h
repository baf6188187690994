#pragma once

#include "table/EmptiedAreas.h"
#include "table/FileBlock.h"
#include "table/RowOrder.h"
#include "table/RowRuns.h"
#include "titles/ColumnSources.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace quorbel {

// The one table into which every loaded file is combined. Row 0 holds the
// column titles, column 0 the row labels, everything else is data; cells are
// addressed column first, (c, r).
//
// Loaded cells are not copied: each appended block keeps its file's bytes and
// every row refers to a line of them. Only cells the user edits are stored on
// their own. Moving a row or a column moves a reference, not its cells.
// Many rows are read one after another through a TRowReader.
class TMergedTable {
public:
    using Index = std::int64_t;

    TMergedTable();

    Index ColCount() const { return static_cast<Index>(columns_.size()); }
    Index RowCount() const { return static_cast<Index>(rows_.Count()) + 1; }
    Index FixedCols() const { return fixedCols_; }
    Index FixedRows() const { return fixedRows_; }

    void SetColCount(Index count);
    void SetRowCount(Index count);
    void SetFixedCols(Index count);
    void SetFixedRows(Index count);

    // The text of a cell; empty outside the table.
    std::string Cell(Index c, Index r) const;
    // Its first `limit` bytes, and its size: a cell may hold a gigabyte.
    std::string CellStart(Index c, Index r, std::size_t limit) const;
    std::size_t CellSize(Index c, Index r) const;
    void SetCell(Index c, Index r, std::string_view text);
    // What the user wrote into a cell, if anything: the loaded text stays
    // where it was, so that forgetting the edit (nullopt) brings back what
    // the cell showed before. Titles count as written.
    std::optional<std::string> WrittenCell(Index c, Index r) const;
    void RestoreCell(Index c, Index r, const std::optional<std::string>& written);
    // Empties every cell of a rectangle at once, at no cost per cell, so
    // that all of a table of gigabytes can be emptied. What the user had
    // written there is kept, and UndoEmptyCells, which takes back the last
    // emptying not yet taken back, writes it back. Changes made after an
    // emptying must be taken back before it.
    void EmptyCells(Index left, Index top, Index right, Index bottom);
    void UndoEmptyCells();

    // Takes a whole column or data row out of its place and puts it in at
    // another, the ones between moving up by one. Fixed rows and columns
    // stay where they are.
    void MoveColumn(Index from, Index to);
    void MoveRow(Index from, Index to);

    // The data rows' order, to be kept and handed back: sorting, removing
    // rows and undoing either exchange one order for another. Edits follow
    // their rows wherever these go, and rows out of the order keep theirs.
    const TRowOrder& RowOrder() const { return rows_; }
    void SwapRowOrder(TRowOrder& order) { std::swap(rows_, order); }
    // The order without data rows top to bottom.
    TRowOrder RowsDeleted(Index top, Index bottom) const;
    // Takes the columns first to last, none of them fixed, out of the
    // table, and gives what puts them back there. Their cells, loaded or
    // written, stay with them: only the order of the columns changes, at
    // the cost of one entry per column, however many rows there are.
    std::vector<std::uint32_t> TakeColumns(Index first, Index last);
    void PutColumnsBack(Index first, const std::vector<std::uint32_t>& taken);

    // Joining column `right` into column `left`: the rows whose files fill
    // `right` show their fields in `left`, which keeps its place and title,
    // and `right` goes. Refused, with the reason, where one file fills both,
    // whose rows could then hold two values for one cell, and where `right`
    // holds cells typed or emptied since the load, which the join would not
    // carry. Like taking columns out, it costs nothing per row.
    std::optional<std::string> JoinRefused(Index left, Index right) const;
    struct TJoin {
        Index right;
        std::uint32_t rightColumn;
        std::vector<TColumnFields> fieldsBefore;  // each block's, in order
    };
    TJoin JoinColumns(Index left, Index right);
    void UndoJoin(const TJoin& join);

    // A last column titled `title` that holds, in each row, the name of the
    // file the row came from, as RowSource gives it; rows from no file show
    // nothing there. It costs nothing per row, as the label column does, but
    // rows read with it are read cell by cell.
    void AddSourceColumn(std::string title);
    // Takes the source column added last out again, wherever it stands now.
    void RemoveSourceColumn();
    // Whether column c is such a column of file names.
    bool HoldsFileNames(Index c) const;

    // Where data row r was loaded from: its file's name as given and its
    // line there, counted from 1; nothing for rows that came from no file.
    struct TRowSource {
        std::string_view fileName;
        std::uint64_t line = 0;
    };
    std::optional<TRowSource> RowSource(Index r) const;
    // Every load that filled column c, in load order: its file's name and
    // how the file spelled the column's title.
    struct TTitleSource {
        std::string_view fileName;
        std::string_view title;
        bool operator==(const TTitleSource&) const = default;
    };
    std::vector<TTitleSource> TitleSources(Index c) const;
    // The same for every column at once, one file a load, in the form the
    // merger's report takes: columns are the data columns in their order.
    TColumnSources Sources(std::vector<std::string>& fileNames) const;

    void DeleteDataTable();
    // Puts a file block's rows below the existing ones.
    void Append(TFileBlock block);
    // The window's name for Append.
    void WriteSingleFileToStringGrid(T2dVariantArrayString block) { Append(std::move(block)); }

private:
    // Reads rows through the table's own parts, for speed.
    friend class TRowReader;

    // A column's identity, kept when it moves; 0 is the label column.
    using ColumnId = std::uint32_t;

    // Rows appended together: one file block, or empty rows added by
    // growing the row count (no file, no labels). Rows refer to them by
    // their place in segments_.
    struct TSegment {
        std::shared_ptr<const TTextFile> file;
        std::string fileName;
        std::size_t titleLine = 0;
        std::size_t firstLine = 0;
        Index firstLabel = 0;
        TColumnFields fieldsById;  // by column id; the labels' id 0 has none
    };
    // A row's block and its line there in 64 bits: 24 for the block (one
    // per load), 40 for the line, so no file is too long to be referred to.
    class TRowRef {
    public:
        TRowRef(std::size_t segment, std::uint64_t line) : bits_((std::uint64_t{segment} << 40) | line) {}
        explicit TRowRef(TRowOrder::TRow row) : TRowRef(row.segment, row.line) {}
        std::size_t Segment() const { return static_cast<std::size_t>(bits_ >> 40); }
        std::uint64_t Line() const { return bits_ & ((std::uint64_t{1} << 40) - 1); }
        std::uint64_t Key() const { return bits_; }

    private:
        std::uint64_t bits_;
    };

    struct TCellKey {
        std::uint64_t row;
        ColumnId column;
        bool operator==(const TCellKey&) const = default;
    };
    struct TCellKeyHash {
        std::size_t operator()(const TCellKey& key) const
        {
            return std::hash<std::uint64_t>()(key.row * 0x9E3779B97F4A7C15ull ^ key.column);
        }
    };

    // What each emptying took away of what the user had written.
    struct TEmptying {
        std::vector<std::pair<TCellKey, std::string>> cells;
        std::vector<std::pair<ColumnId, std::string>> titles;
    };

    TRowRef Row(Index r) const { return TRowRef(rows_.At(static_cast<std::uint64_t>(r - 1))); }
    std::uint64_t RowKey(Index r) const { return Row(r).Key(); }
    TCellKey CellKey(Index r, ColumnId column) const { return {RowKey(r), column}; }
    const std::string* EditedCell(const TRowRef& row, ColumnId column) const;
    // Views that may point into `label`, which holds a row label's digits.
    std::string_view Label(const TRowRef& row, std::string& label) const;
    std::string_view LoadedCell(const TRowRef& row, ColumnId column, std::string& label) const;
    std::string_view DataCell(Index r, ColumnId column, std::string& label) const;
    std::string_view CellView(Index c, Index r, std::string& label) const;
    void AddColumns(Index count);
    std::vector<TEmptiedAreas::TRowSpan> RowSpans(Index first, Index last) const;

    std::vector<ColumnId> columns_;
    std::vector<std::string> titles_;  // by column id; titles_[0] is the corner cell
    TRowOrder rows_;                   // rows 1 to RowCount - 1
    std::vector<TSegment> segments_;
    std::unordered_map<TCellKey, std::string, TCellKeyHash> editedCells_;
    std::unordered_set<std::uint64_t> editedRows_;
    TEmptiedAreas emptied_;
    std::vector<TEmptying> emptyings_;
    Index fixedCols_ = 0;
    Index fixedRows_ = 0;
    // The columns of file names, in the order added; few.
    std::vector<ColumnId> sourceColumns_;
    bool IsSourceColumn(ColumnId column) const;
    static bool Fills(const TSegment& segment, ColumnId column);
    // Counts changes of the columns' number or order and losses of blocks,
    // after which what a row reader worked out from them no longer holds.
    std::uint64_t layout_ = 0;
};

}  // namespace quorbel
