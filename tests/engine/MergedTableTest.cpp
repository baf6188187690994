/*
 * Checks the merged table against grids spelled out in full: appending tab-separated blocks
 * through the fixture's Load, moves of rows and columns, edits, emptied rectangles, columns taken
 * out and put back, joins and a column of file names. Column 0 holds the row labels and row 0 the
 * titles, and moves that name either of them are refused. The randomized test drives the table and
 * TPlainTable side by side. After each change it compares every cell and the writer's output, so
 * the plain grid's rules are what the table must show after any mix of changes.
 */
#include "TableFixture.h"
#include "files/Errors.h"
#include "table/ResultWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <random>

using quorbel::TMergedTable;
using Grid = std::vector<std::vector<std::string>>;

namespace {

TEST_F(TableTest, StartsAsOneEmptyCellWithoutHeadings)
{
    // A fresh table counts one column and one row with no fixed ones, and a cell far outside those
    // counts reads as empty instead of failing; Cell takes the column first, then the row.
    EXPECT_EQ(table.ColCount(), 1);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.FixedCols(), 0);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Cell(0, 0), "");
    EXPECT_EQ(table.Cell(5, 7), "");
}

TEST_F(TableTest, AppendingToTheEmptyTableAddsLabelsTitlesAndHeadings)
{
    // The first block brings the label column at index 0 and a title row, so three titles make
    // four columns, rows are labelled from 1 on and both fixed counts become 1.
    Load({"A\tB\tC\n1\t2\t3\n4\t5\t6\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B", "C"}, {"1", "1", "2", "3"}, {"2", "4", "5", "6"}}));
    EXPECT_EQ(table.FixedCols(), 1);
    EXPECT_EQ(table.FixedRows(), 1);
}

TEST_F(TableTest, OneColumnBlockWidensTheEmptyTable)
{
    // The single column of the empty table becomes the label column, so one title gives two
    // columns.
    Load({"A\n1\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A"}, {"1", "1"}}));
}

TEST_F(TableTest, LaterBlocksAreLabelledFromTheRowCountOn)
{
    // The first block fills rows 1 to 5, so the second block's rows are labelled 6 and 7: labels
    // count on from the row count and do not restart with each block.
    Load({"A\n1\n2\n3\n4\n5\n", "a\n6\n7\n"});
    EXPECT_EQ(table.Cell(0, 6), "6");
    EXPECT_EQ(table.Cell(0, 7), "7");
    EXPECT_EQ(table.Cell(1, 0), "a");
    EXPECT_EQ(table.Cell(1, 7), "7");
}

TEST_F(TableTest, BlockWithoutRowsChangesNothingNotEvenTitles)
{
    // TEMP would match Temp ignoring case and O2 would be new, yet a block with a title line and
    // no rows changes neither a title nor the column count.
    Load({"Temp\tSal\n1\t2\n", "TEMP\tO2\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "Temp", "Sal"}, {"1", "1", "2"}}));
}

TEST_F(TableTest, NarrowerBlockLeavesTheRestOfItsRowsEmpty)
{
    // B lands in column 2 and the block's empty line still makes row 3; columns A and C of the
    // block's rows stay empty.
    Load({"A\tB\tC\n1\t2\t3\n", "B\n9\n\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B", "C"}, {"1", "1", "2", "3"}, {"2", "", "9", ""}, {"3", "", "", ""}}));
}

TEST_F(TableTest, EmptyingDropsEveryCellForGood)
{
    // Nine titles and nine rows make a 10 by 10 table with labels, so there are cells outside the
    // later, smaller load that an old value could come back in.
    std::string wide;
    for (int c = 0; c < 9; ++c)
        wide += "T" + std::to_string(c) + "\t";
    wide += "\n";
    for (int r = 0; r < 9; ++r)
        wide += "x\tx\tx\tx\tx\tx\tx\tx\tx\n";
    Load({wide});
    table.SetCell(3, 3, "edited");
    // Deleting leaves only the one empty cell, and the fixed row count drops back to 0.
    table.DeleteDataTable();
    EXPECT_EQ(Rows(), (Grid{{""}}));
    EXPECT_EQ(table.FixedRows(), 0);
    Load({"P\tQ\n1\t2\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "P", "Q"}, {"1", "1", "2"}}));
    // Growing the counts after a two-column load must show empty cells where the deleted table and
    // its edit were.
    table.SetColCount(10);
    table.SetRowCount(10);
    for (TMergedTable::Index c = 3; c < 10; ++c)
        for (TMergedTable::Index r = 0; r < 10; ++r)
            ASSERT_EQ(table.Cell(c, r), "");
}

TEST_F(TableTest, MovesCarryWholeColumnsAndRowsWithTheirLabels)
{
    Load({"A\tB\tC\n1\t2\t3\n4\t5\t6\n7\t8\t9\n"});
    // Column 1 (A) goes to position 3 and row 3 to position 1; each row keeps its label, so the
    // labels now read 3, 1, 2.
    table.MoveColumn(1, 3);
    table.MoveRow(3, 1);
    EXPECT_EQ(Rows(), (Grid{{"", "B", "C", "A"}, {"3", "8", "9", "7"}, {"1", "2", "3", "1"}, {"2", "5", "6", "4"}}));
    // The later block's a finds A wherever A now stands and gives it its spelling, D is new at the
    // right, and its row is labelled 4 after three data rows.
    Load({"a\tD\nx\ty\n"});
    EXPECT_EQ(Row(0), (std::vector<std::string>{"", "B", "C", "a", "D"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"4", "", "", "x", "y"}));
}

TEST_F(TableTest, FixedRowAndColumnDoNotMove)
{
    Load({"A\tB\n1\t2\n3\t4\n"});
    const Grid before = Rows();
    // Every move below names index 0, the fixed column or row, or a row past the end of three data
    // rows; each is refused without throwing, and the grid stays as it was.
    table.MoveColumn(0, 2);
    table.MoveColumn(1, 0);
    table.MoveRow(0, 1);
    table.MoveRow(2, 0);
    table.MoveRow(1, 5);
    EXPECT_EQ(Rows(), before);
}

TEST_F(TableTest, EditsStayWithTheirCellWhenRowsAndColumnsMove)
{
    Load({"A\tB\n1\t2\n3\t4\n"});
    // The edit of cell (1,1) and the retitling of column 2 to Bee must travel with their row and
    // column through both moves.
    table.SetCell(1, 1, "one");
    table.SetCell(2, 0, "Bee");
    table.MoveColumn(1, 2);
    table.MoveRow(1, 2);
    EXPECT_EQ(Rows(), (Grid{{"", "Bee", "A"}, {"2", "4", "3"}, {"1", "2", "one"}}));
}

TEST_F(TableTest, CountRulesKeepHeadingsBelowTheCounts)
{
    Load({"A\tB\n1\t2\n"});
    // With one column only the label column is left, so the fixed column count drops to 0 to stay
    // below it; a negative row count is clamped to 1 and the fixed rows follow.
    table.SetColCount(1);
    EXPECT_EQ(table.FixedCols(), 0);
    table.SetRowCount(-3);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.FixedRows(), 0);
}

TEST(TableCounts, RefusedFixedCountsCarryTheirMessages)
{
    struct TCase {
        void (TMergedTable::*set)(TMergedTable::Index);
        TMergedTable::Index value;
        const char* message;
    };
    // On a fresh one-by-one table a fixed count of 1 is not below the count and -1 is out of
    // range; the member pointer lets one loop call either setter and check the message each case
    // must throw.
    const TCase cases[] = {
        {&TMergedTable::SetFixedCols, 1, "Die Anzahl fester Spalten muss kleiner sein als die Spaltenanzahl"},
        {&TMergedTable::SetFixedRows, 1, "Die Anzahl fester Zeilen muss kleiner sein als die Zeilenanzahl"},
        {&TMergedTable::SetFixedCols, -1, "Gitterindex außerhalb des zulässigen Bereichs"},
        {&TMergedTable::SetFixedRows, -1, "Gitterindex außerhalb des zulässigen Bereichs"},
    };
    for (const TCase& c : cases) {
        TMergedTable table;
        try {
            (table.*c.set)(c.value);
            ADD_FAILURE() << "accepted " << c.value;
        } catch (const quorbel::EInvalidGridOperation& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace

namespace {

// The table as a plain grid of strings, changed by the rules spelled out
// one cell at a time: what the table must show after any mix of changes.
class TPlainTable {
public:
    // Row 0 holds the titles and column 0 the labels, as in the table; it starts as the single
    // empty cell of a fresh table.
    Grid cells{{""}};

    TMergedTable::Index Rows() const { return static_cast<TMergedTable::Index>(cells.size()); }
    // Append, the row count change and column removal keep every row as wide as row 0, so its
    // width is the column count.
    TMergedTable::Index Columns() const { return static_cast<TMergedTable::Index>(cells[0].size()); }

    // Mirrors the table's append: each title goes to the rightmost existing column whose title
    // matches it ignoring case, or to a new column at the right in the block's order. Each row
    // then gets the next label and its fields in those columns.
    void Append(const std::vector<std::string>& titles, const std::vector<std::vector<std::string>>& rows)
    {
        // A block of titles only adds no column and changes no title, as
        // BlockWithoutRowsChangesNothingNotEvenTitles requires.
        if (rows.empty())
            return;
        std::vector<std::size_t> place;
        std::size_t added = 0;
        for (const std::string& title : titles) {
            std::size_t found = 0;
            // Starting at 1 keeps the label column's empty title from matching; the loop keeps the
            // last match, so the rightmost column wins, and found stays 0 for a new title.
            for (std::size_t c = 1; c < cells[0].size(); ++c)
                if (Upper(cells[0][c]) == Upper(title))
                    found = c;
            // For example, with columns "", A, B and titles b, Z, Y: b finds 2, Z gets 3 and Y
            // gets 4.
            place.push_back(found ? found : cells[0].size() + added++);
        }
        // The caller must give at least one title, as max_element of an empty list cannot be
        // dereferenced; every row, titles included, is widened to reach the rightmost placed
        // column.
        const std::size_t width = std::max(cells[0].size(), *std::max_element(place.begin(), place.end()) + 1);
        for (auto& row : cells)
            row.resize(width);
        // A matched column takes the block's spelling of its title, as the table does.
        for (std::size_t k = 0; k < titles.size(); ++k)
            cells[0][place[k]] = titles[k];
        for (const auto& fields : rows) {
            std::vector<std::string> row(width);
            // The label is the row count before the push, so the first data row is 1 and later
            // blocks count on from there.
            row[0] = std::to_string(cells.size());
            // Fields past the titles are dropped, and titles without a field leave their cell
            // empty.
            for (std::size_t k = 0; k < fields.size() && k < titles.size(); ++k)
                row[place[k]] = fields[k];
            cells.push_back(std::move(row));
        }
    }

    // Moves one element from index from to index to and shifts those between by one place. A
    // forward move rotates [from, to] left and a backward move rotates [to, from] right; for
    // example, a,b,c,d with from 1 and to 3 becomes a,c,d,b, and from equal to to changes nothing.
    // Both indexes must be in range, which the callers check.
    template <typename TList>
    static void Move(TList& list, TMergedTable::Index from, TMergedTable::Index to)
    {
        const auto at = [&](TMergedTable::Index i) { return list.begin() + i; };
        if (from < to)
            std::rotate(at(from), at(from) + 1, at(to) + 1);
        else
            std::rotate(at(to), at(from), at(from) + 1);
    }

private:
    // Converts through unsigned char so that bytes above 127 never reach toupper as negative
    // values; this is the case-insensitive comparison Append matches titles with.
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }
};

// Writes the table with WriteTable to a file in the temp folder and returns the file's bytes.
std::string Written(const TMergedTable& table, const TTempFolder& folder)
{
    const std::string name = folder.Path("written.txt");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    {
        // The buffer's scope ends before close, so its destructor runs while the descriptor is
        // still open.
        quorbel::TOutputBuffer output(fd);
        quorbel::WriteTable(table, output);
    }
    close(fd);
    return TTempFolder::Read(name);
}

// The writer's expected output for a grid: the label column is left out, fields are joined by
// tabs, and every row, the title row too, ends in CR LF.
std::string Rendered(const Grid& cells)
{
    std::string text;
    for (const auto& row : cells) {
        for (std::size_t c = 1; c < row.size(); ++c)
            text += (c > 1 ? "\t" : "") + row[c];
        text += "\r\n";
    }
    return text;
}

// Appends, row and column moves (some of them refused), edits, emptied
// rectangles, columns taken out (some put back at once, as undo would) and
// changes of the row count in random order, each followed by a look at
// every cell and at what the writer makes of the table.
TEST_F(TableTest, AnyMixOfChangesLeavesEveryCellWhereThePlainGridHasIt)
{
    // a and b differ from A and B only in case, so blocks exercise matching that ignores case; the
    // empty field is among the values.
    static const std::vector<std::string> titlePool{"A", "B", "C", "a", "b"};
    static const std::vector<std::string> fieldPool{"", "x", "yy", "zzz", "1.5"};
    // Fixed seeds make each run repeatable, and every failure message names the seed and the step.
    for (unsigned seed = 1; seed <= 6; ++seed) {
        std::mt19937 random(seed);
        // Draws uniformly from low to high inclusive, in the type of high, so Index and size_t
        // bounds each yield their own type.
        const auto pick = [&](auto low, auto high) {
            return std::uniform_int_distribution<decltype(high)>(low, high)(random);
        };
        // Each seed starts from the single empty cell, for the table and the plain grid alike.
        table.DeleteDataTable();
        TPlainTable plain;
        for (int step = 0; step < 120; ++step) {
            const int kind = pick(0, 11);
            // An append whenever fewer than three rows are left, so moves and edits have data rows
            // to work on; otherwise kinds 0 and 1 give two chances in twelve.
            if (kind <= 1 || table.RowCount() < 3) {
                std::vector<std::string> titles;
                // At most one title per first letter, ignoring case, so a block never repeats a
                // title and never meets the renaming of repeated titles.
                for (const std::string& title : titlePool)
                    if (pick(0, 1) && std::none_of(titles.begin(), titles.end(), [&](const std::string& t) {
                            return std::toupper(t[0]) == std::toupper(title[0]);
                        }))
                        titles.push_back(title);
                // A block needs at least one title, as Append requires.
                if (titles.empty())
                    titles.push_back("C");
                std::string text;
                for (std::size_t k = 0; k < titles.size(); ++k)
                    text += (k ? "\t" : "") + titles[k];
                text += "\n";
                // Zero to five rows, each with up to as many fields as titles; zero rows exercises
                // the block that changes nothing.
                std::vector<std::vector<std::string>> rows(pick(0, 5));
                for (auto& fields : rows) {
                    fields.resize(pick(std::size_t{0}, titles.size()));
                    for (std::string& field : fields)
                        field = fieldPool[pick(std::size_t{0}, fieldPool.size() - 1)];
                    for (std::size_t k = 0; k < fields.size(); ++k)
                        text += (k ? "\t" : "") + fields[k];
                    text += "\n";
                }
                // An empty line has no field at all, unlike one empty field.
                for (auto& fields : rows)
                    if (fields.size() == 1 && fields[0].empty())
                        fields.clear();
                Load({text});
                plain.Append(titles, rows);
            } else if (kind <= 4) {
                // Both ends include 0 and one past the last row, so some moves are refused; the
                // plain grid moves only when both are data rows in range.
                const auto from = pick(TMergedTable::Index{0}, plain.Rows());
                const auto to = pick(TMergedTable::Index{0}, plain.Rows());
                table.MoveRow(from, to);
                if (from >= 1 && to >= 1 && from < plain.Rows() && to < plain.Rows())
                    TPlainTable::Move(plain.cells, from, to);
            } else if (kind == 5) {
                const auto from = pick(TMergedTable::Index{0}, plain.Columns());
                const auto to = pick(TMergedTable::Index{0}, plain.Columns());
                table.MoveColumn(from, to);
                if (from >= 1 && to >= 1 && from < plain.Columns() && to < plain.Columns())
                    for (auto& row : plain.cells)
                        TPlainTable::Move(row, from, to);
            } else if (kind <= 7) {
                // An edit may hit the title row or the label column as well as a data cell.
                const auto c = pick(TMergedTable::Index{0}, plain.Columns() - 1);
                const auto r = pick(TMergedTable::Index{0}, plain.Rows() - 1);
                const std::string text = "e" + std::to_string(step);
                table.SetCell(c, r, text);
                plain.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = text;
            } else if (kind == 10) {
                // right may be left - 1 and bottom top - 1, which gives empty rectangles, and both
                // may pass the last column or row; the plain grid clamps them, and top 0 takes in
                // the title row.
                const auto left = pick(TMergedTable::Index{1}, plain.Columns());
                const auto right = pick(left - 1, plain.Columns());
                const auto top = pick(TMergedTable::Index{0}, plain.Rows());
                const auto bottom = pick(top - 1, plain.Rows());
                // Kept so that an undo can put the plain grid back in one step.
                const Grid before = plain.cells;
                table.EmptyCells(left, top, right, bottom);
                for (auto r = top; r <= std::min(bottom, plain.Rows() - 1); ++r)
                    for (auto c = left; c <= std::min(right, plain.Columns() - 1); ++c)
                        plain.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].clear();
                // Taken back at once now and then, as undo would.
                if (pick(0, 2) == 0) {
                    // Checked before the undo, which would otherwise hide a wrong emptying.
                    ASSERT_EQ(Rows(), plain.cells) << "seed " << seed << ", step " << step;
                    table.UndoEmptyCells();
                    plain.cells = before;
                }
            } else if (kind == 11) {
                // first may be 0 or past the end, and last may be first - 1; the plain grid drops
                // columns first to last inclusive only for a range inside the data columns.
                const auto first = pick(TMergedTable::Index{0}, plain.Columns());
                const auto last = pick(first - 1, plain.Columns());
                const Grid before = plain.cells;
                const std::vector<std::uint32_t> taken = table.TakeColumns(first, last);
                if (first >= 1 && first <= last && last < plain.Columns()) {
                    for (auto& row : plain.cells)
                        row.erase(row.begin() + first, row.begin() + last + 1);
                }
                // Only a non-empty list of taken columns is put back.
                if (!taken.empty() && pick(0, 2) == 0) {
                    ASSERT_EQ(Rows(), plain.cells) << "seed " << seed << ", step " << step;
                    table.PutColumnsBack(first, taken);
                    plain.cells = before;
                }
            } else {
                // The count ranges from three below to two above the current one. The plain grid
                // keeps at least one row, as the table clamps to 1; a count of -1 gives 1, and new
                // rows are empty and as wide as the rest.
                const auto count = plain.Rows() + pick(TMergedTable::Index{-3}, TMergedTable::Index{2});
                table.SetRowCount(count);
                plain.cells.resize(static_cast<std::size_t>(std::max<TMergedTable::Index>(count, 1)),
                                   std::vector<std::string>(plain.cells[0].size()));
            }
            // After every step all cells, labels and titles included, and the written file must
            // match the plain grid.
            ASSERT_EQ(Rows(), plain.cells) << "seed " << seed << ", step " << step << ", change " << kind;
            ASSERT_EQ(Written(table, folder), Rendered(plain.cells)) << "seed " << seed << ", step " << step;
        }
    }
}

// The rows of the files that fill the right column show their fields in
// the left one, and the saved table with them; undo brings the columns
// back. A file that fills both, and cells typed into the right column,
// refuse the join.
TEST_F(TableTest, JoinPutsOneColumnsLoadedCellsIntoAnother)
{
    // The second file's title has a trailing space, so it is a column of its own: "", Temp, Sal,
    // "Temp ", x, with each file filling different rows.
    Load({"Temp\tSal\n1\t2\n", "Temp \tSal\n3\t4\n", "x\n5\n"});
    const Grid before = Rows();
    // The first file, in1.txt, fills both Temp and Sal, so joining columns 1 and 2 is refused with
    // a message naming it.
    EXPECT_EQ(table.JoinRefused(1, 2),
              "The file " + folder.Path("in1.txt") + " fills both columns: a row of it would hold two values.");
    ASSERT_EQ(table.JoinRefused(1, 3), std::nullopt);
    // The join puts the second file's 3 into column 1 and takes the "Temp " column out; the
    // returned record is what UndoJoin needs.
    const TMergedTable::TJoin join = table.JoinColumns(1, 3);
    const Grid joined{{"", "Temp", "Sal", "x"}, {"1", "1", "2", ""}, {"2", "3", "4", ""}, {"3", "", "", "5"}};
    EXPECT_EQ(Rows(), joined);
    EXPECT_EQ(Written(table, folder), Rendered(joined));
    table.UndoJoin(join);
    EXPECT_EQ(Rows(), before);
    // A typed cell in column 3 blocks the join, and so does column 0, the labels.
    table.SetCell(3, 3, "typed");
    EXPECT_NE(table.JoinRefused(1, 3), std::nullopt);
    EXPECT_NE(table.JoinRefused(0, 3), std::nullopt);
}

// The file names follow their rows wherever they move, take edits and
// emptying as any cell does, and are what the writer writes; taking the
// column out again leaves the table as it was, and a column of file names
// that was deleted and comes back still holds them.
TEST_F(TableTest, SourceColumnNamesEachRowsFile)
{
    // b matches B and gives it its spelling; row 1 comes from in1.txt and row 2 from in2.txt.
    Load({"A\tB\n1\t2\n", "b\n3\n"});
    const Grid before = Rows();
    const std::string first = folder.Path("in1.txt");
    const std::string second = folder.Path("in2.txt");
    // The new column, at index 3 and titled From, holds each row's file path, and the paths move
    // with their rows.
    table.AddSourceColumn("From");
    table.MoveRow(2, 1);
    EXPECT_EQ(Rows(), (Grid{{"", "A", "b", "From"}, {"2", "", "3", second}, {"1", "1", "2", first}}));
    // Typed over a file name, the cell is written like any other edit.
    table.SetCell(3, 1, "typed");
    EXPECT_EQ(Written(table, folder),
              Rendered({{"", "A", "b", "From"}, {"2", "", "3", "typed"}, {"1", "1", "2", first}}));
    table.MoveColumn(3, 1);
    // With the From column moved to 1 and taken out, a new source column is added at the right and
    // again holds the path of each row.
    const std::vector<std::uint32_t> taken = table.TakeColumns(1, 1);
    table.AddSourceColumn("Source");
    EXPECT_EQ(Row(2), (std::vector<std::string>{"1", "1", "2", first}));
    table.RemoveSourceColumn();
    // Putting the taken column back at 1 restores it with its typed value, so the order is "",
    // From, A, b.
    table.PutColumnsBack(1, taken);
    EXPECT_EQ(Row(1), (std::vector<std::string>{"2", "typed", "", "3"}));
    table.MoveColumn(1, 3);
    table.SetCell(3, 1, "x");
    // RestoreCell with nullopt takes the cell's edit away; once the names are removed and the row
    // is moved back, the grid must be as it was before any change.
    table.RestoreCell(3, 1, std::nullopt);
    table.RemoveSourceColumn();
    table.MoveRow(2, 1);
    EXPECT_EQ(Rows(), before);
}

// Files loaded after the changes keep their cells: a title that matches the
// column of file names gets a column of its own instead of being hidden
// behind the names, and undoing a join leaves the blocks that came later
// as they are.
TEST_F(TableTest, FilesLoadedLaterKeepTheirCellsBesideColumnChanges)
{
    Load({"Temp\tSal\n1\t2\n", "Temp \n3\n"});
    // The join merges "Temp " into column 1, and the source column then takes index 3.
    const TMergedTable::TJoin join = table.JoinColumns(1, 3);
    table.AddSourceColumn("Source");
    // The third file's source matches the Source title ignoring case, yet gets a column of its
    // own. Its "Temp " gets a new column too, as the joined one is gone, and " own" keeps its
    // leading space.
    Load({"source\tTemp \n own\t4\n"});
    const std::string first = folder.Path("in1.txt");
    const std::string second = folder.Path("in2.txt");
    const std::string third = folder.Path("in3.txt");
    EXPECT_EQ(Rows(),
              (Grid{{"", "Temp", "Sal", "Source", "source", "Temp "},
                    {"1", "1", "2", first, "", ""},
                    {"2", "3", "", second, "", ""},
                    {"3", "", "", third, " own", "4"}}));
    table.RemoveSourceColumn();
    // Undoing the join brings "Temp " back at column 3 with the second file's 3, while the third
    // file's columns stay at 4 and 5, so two columns are titled "Temp ".
    table.UndoJoin(join);
    EXPECT_EQ(Rows(),
              (Grid{{"", "Temp", "Sal", "Temp ", "source", "Temp "},
                    {"1", "1", "2", "", "", ""},
                    {"2", "", "", "3", "", ""},
                    {"3", "", "", "", " own", "4"}}));
}

// Undo goes strictly back: each step below is taken back in turn, and the
// table must show at each what it showed before that step.
TEST_F(TableTest, EmptiedCellsFollowTheirRowsAndComeBackWithWhatWasWritten)
{
    // The second block fills C and A of row 3 with 7 and 8.
    Load({"A\tB\tC\n1\t2\t3\n4\t5\t6\n", "C\tA\n7\t8\n"});
    table.SetCell(2, 1, "written");
    // Row 3 moves to position 1, so the edit "written" now sits at (2,2).
    table.MoveRow(3, 1);
    std::vector<Grid> seen{Rows()};
    const std::function<void()> steps[] = {
        [&] { table.EmptyCells(2, 0, 3, 2); },  // title row, a moved row, an edit
        [&] { table.SetCell(2, 2, "after"); }, [&] { table.MoveRow(1, 3); },
        [&] { table.MoveColumn(3, 1); },       [&] { table.EmptyCells(1, 1, 3, 3); },  // over the first, all of it
    };
    for (const auto& step : steps) {
        step();
        seen.push_back(Rows());
        // The writer must show each intermediate state too.
        ASSERT_EQ(Written(table, folder), Rendered(Rows()));
    }
    // The first emptying clears titles B and C, the moved row and the edit in columns 2 and 3 of
    // rows 0 to 2.
    EXPECT_EQ(seen[1], (Grid{{"", "A", "", ""}, {"3", "8", "", ""}, {"1", "1", "", ""}, {"2", "4", "5", "6"}}));
    EXPECT_EQ(seen[4], (Grid{{"", "", "A", ""}, {"1", "", "1", "after"}, {"2", "6", "4", "5"}, {"3", "", "8", ""}}));
    EXPECT_EQ(seen[5], (Grid{{"", "", "A", ""}, {"1", "", "", ""}, {"2", "", "", ""}, {"3", "", "", ""}}));

    // Undo runs in reverse: the last emptying is taken back, the moves are reversed by opposite
    // moves, and RestoreCell with nullopt drops the "after" edit.
    table.UndoEmptyCells();
    EXPECT_EQ(Rows(), seen[4]);
    table.MoveColumn(1, 3);
    table.MoveRow(3, 1);
    table.RestoreCell(2, 2, std::nullopt);
    EXPECT_EQ(Rows(), seen[1]);
    // Taking back the first emptying also brings back the edit "written" it covered, at the place
    // its row has now.
    table.UndoEmptyCells();
    EXPECT_EQ(Rows(), seen[0]);
    EXPECT_EQ(table.WrittenCell(2, 2), "written");
    EXPECT_EQ(Written(table, folder), Rendered(seen[0]));
}

}  // namespace
