#include "TableFixture.h"
#include "files/Errors.h"
#include "table/CellOrder.h"
#include "table/DuplicateRows.h"
#include "table/ResultWriter.h"
#include "table/RowSort.h"

#include <cmath>
#include <functional>
#include <iterator>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <vector>

using Cells = std::vector<std::string>;
using quorbel::TMergedTable;

namespace {

class RowOrderTest : public TableTest {
protected:
    // One file whose one column "V" holds `cells`.
    void LoadColumn(const Cells& cells)
    {
        std::string text = "V\n";
        for (const std::string& cell : cells)
            text += cell + "\n";
        Load({text});
    }

    Cells Column(TMergedTable::Index c) const
    {
        Cells cells;
        for (TMergedTable::Index r = 1; r < table.RowCount(); ++r)
            cells.push_back(table.Cell(c, r));
        return cells;
    }

    void Sort(TMergedTable::Index c, bool descending)
    {
        Reorder(quorbel::SortedRows(table, c, descending, quorbel::TextCollationKey, {}));
    }

    // Puts the table into the order and keeps the one it had.
    void Reorder(std::vector<std::uint32_t> rows)
    {
        quorbel::TRowOrder order = table.RowOrder().Picked(std::move(rows));
        table.SwapRowOrder(order);
        earlier.push_back(std::move(order));
    }

    // Shows every other row.
    void Filter()
    {
        std::vector<std::uint32_t> shown;
        for (std::uint32_t row = 0; row < table.RowOrder().Count(); row += 2)
            shown.push_back(row);
        earlier.push_back(table.RowOrder().ShowingOnly(std::move(shown)));
        table.SwapRowOrder(earlier.back());
    }

    void Undo()
    {
        table.SwapRowOrder(earlier.back());
        earlier.pop_back();
    }

    std::string Saved()
    {
        const std::string target = folder.Path("result.txt");
        quorbel::WriteResult(table, target);
        return TTempFolder::Read(target);
    }

    std::vector<quorbel::TRowOrder> earlier;
};

TEST(CellNumber, ReadsSignsBothDecimalPointsExponentsAndBlanks)
{
    const std::vector<std::pair<std::string, std::optional<double>>> cases = {
        {"12", 12},    {" -3 ", -3},  {"+4.5", 4.5}, {"4,5", 4.5},        {".5", 0.5},
        {"5.", 5},     {"1e3", 1000}, {"2E-1", 0.2}, {"1e999", HUGE_VAL}, {"-1e999", -HUGE_VAL},
        {"1e-999", 0}, {"", {}},      {" ", {}},     {"-", {}},           {".", {}},
        {"1.2.3", {}}, {"1,2,3", {}}, {"1e", {}},    {"e5", {}},          {"12a", {}},
        {"1 000", {}}, {"0x10", {}},  {"inf", {}},   {"nan", {}},         {"\t1", {}},
    };
    for (const auto& [cell, number] : cases)
        EXPECT_EQ(quorbel::CellNumber(cell), number) << '"' << cell << '"';
}

// Each pair: the first cell goes before the second in ascending order.
TEST_F(RowOrderTest, OrderRuleOfCellPairs)
{
    const std::vector<std::pair<std::string, std::string>> pairs = {
        {"2", "10"}, {"-1", "0"}, {"1,5", "2"}, {"9", "a"}, {"1e9", "10 apples"}, {"apple", "Banana"},
        {"B", "c"},  {"a", ""},   {"7", ""},    {" ", "a"}, {"ä", "é"},           {"-1e999", "-5"},
    };
    for (const auto& [first, second] : pairs) {
        table.DeleteDataTable();
        LoadColumn({second, first});
        Sort(1, false);
        EXPECT_EQ(Column(1), (Cells{first, second})) << first << " before " << second;
        // Descending turns all around but empty cells.
        Sort(1, true);
        const Cells descending = second.empty() ? Cells{first, second} : Cells{second, first};
        EXPECT_EQ(Column(1), descending) << first << " and " << second << " descending";
    }
}

TEST_F(RowOrderTest, EqualCellsKeepTheirOrderEitherWay)
{
    Load({"K\tN\nb\t1\na\t2\nB\t3\n\t4\nA\t5\n10\t6\n10.0\t7\n\t8\n"});
    Sort(1, false);
    EXPECT_EQ(Column(2), (Cells{"6", "7", "2", "5", "1", "3", "4", "8"}));
    Sort(1, true);
    EXPECT_EQ(Column(2), (Cells{"1", "3", "2", "5", "6", "7", "4", "8"}));
}

// Whatever room there is for keys, a sort gives the order of a stable sort
// of the cells: with room for a few only, the column is sorted a share of
// buckets at a time. Numbers, texts with long common beginnings, a text
// that fills much of the column, empty cells; in the loaded order, and in
// another one with a row deleted, whose rows are read in their loaded
// order but keep the present one where cells are equal.
TEST_F(RowOrderTest, SortInSharesGivesTheOrderOfAStableSort)
{
    std::mt19937 random(7);
    const auto cell = [&random]() -> std::string {
        switch (random() % 5) {
        case 0:
            return std::to_string(static_cast<int>(random() % 1000) - 500) + ",5";
        case 1:
            return "sensor-station-" + std::to_string(random() % 300);
        case 2:
            return "OK";
        case 3:
            return "";
        }
        return random() % 2 ? "Ab" : "aB";
    };
    for (const std::size_t rows : {2, 7, 20000}) {
        std::string text = "V\tW\n";
        for (std::size_t row = 0; row < rows; ++row)
            text += cell() + "\t" + std::to_string(random() % 100) + "\n";
        table.DeleteDataTable();
        Load({text});
        for (const bool shuffled : {false, true}) {
            if (shuffled) {
                Sort(2, true);
                earlier.push_back(table.RowsDeleted(1, 1));
                table.SwapRowOrder(earlier.back());
            }
            std::vector<quorbel::TSortKey> keys;
            for (TMergedTable::Index r = 1; r < table.RowCount(); ++r)
                keys.push_back(quorbel::CellSortKey(table.Cell(1, r), quorbel::TextCollationKey));
            for (const bool descending : {false, true}) {
                std::vector<std::uint32_t> stable(keys.size());
                std::iota(stable.begin(), stable.end(), 0);
                std::stable_sort(stable.begin(), stable.end(), [&](std::uint32_t a, std::uint32_t b) {
                    return quorbel::SortKeyBefore(keys[a], keys[b], descending);
                });
                for (const std::uint64_t keyMemory :
                     {std::uint64_t{0}, std::uint64_t{64}, std::uint64_t{4096}, UINT64_MAX})
                    EXPECT_EQ(quorbel::SortedRows(table, 1, descending, quorbel::TextCollationKey, {}, keyMemory),
                              stable)
                        << rows << " rows, " << (shuffled ? "shuffled, " : "") << keyMemory << " bytes";
            }
        }
    }
}

TEST_F(RowOrderTest, SortedRowsKeepLabelsEditsAndEmptiedCellsAndSaveInOrder)
{
    Load({"A\tB\n3\tc\n1\ta\n2\tb\n"});
    table.SetCell(2, 3, "edited");
    table.EmptyCells(1, 1, 1, 1);
    Sort(2, false);
    EXPECT_EQ(Rows(), (std::vector<Cells>{{"", "A", "B"}, {"2", "1", "a"}, {"1", "", "c"}, {"3", "2", "edited"}}));
    EXPECT_EQ(Saved(), "A\tB\r\n1\ta\r\n\tc\r\n2\tedited\r\n");
    // Emptying a sorted table's rows empties those rows wherever they go.
    table.EmptyCells(2, 1, 2, 2);
    Undo();
    EXPECT_EQ(Column(2), (Cells{"", "", "edited"}));
    table.UndoEmptyCells();
    table.UndoEmptyCells();
    EXPECT_EQ(Rows(), (std::vector<Cells>{{"", "A", "B"}, {"1", "3", "c"}, {"2", "1", "a"}, {"3", "2", "edited"}}));
}

// Long stretches of loaded lines among single rows: the writer copies the
// former as lines and the latter one by one, and both must land in place.
TEST_F(RowOrderTest, SavesLongStretchesAndSingleRowsInTheShownOrder)
{
    std::string text = "N\tM\n";
    Cells expected;
    for (int i = 0; i < 100; ++i)
        text += std::to_string(i) + "\tx\n";
    Load({text, "M\tN\ny\t100\n"});
    std::vector<std::uint32_t> rows;
    for (std::uint32_t i = 100; i-- > 60;)
        rows.push_back(i);
    for (std::uint32_t i = 0; i < 60; ++i)
        rows.push_back(i);
    Reorder(rows);
    std::string saved = "N\tM\r\n";
    for (const std::uint32_t row : rows)
        saved += row == 100 ? "100\ty\r\n" : std::to_string(row) + "\tx\r\n";
    EXPECT_EQ(Saved(), saved);
}

// Rows out of their loaded order are saved from their lines one by one: the
// result must be what writing the rows' cells one by one gives. Two files
// with their columns in other orders, one ending its lines in CR LF, the
// other with lines far apart within a group of the line index and lines
// longer than a whole group; edits and emptied cells among them.
TEST_F(RowOrderTest, RowsOutOfTheLoadedOrderSaveAsTheirCellsOneByOne)
{
    struct TOrderCase {
        const char* name;
        std::function<void()> reorder;
        // Shows some of the rows afterwards, which the save writes all the same.
        bool filtered;
    };
    const auto everyThird = [](std::uint32_t rows) {
        std::vector<std::uint32_t> kept;
        for (std::uint32_t row = 0; row < rows; ++row)
            if (row % 3 != 0)
                kept.push_back(row);
        return kept;
    };
    const std::vector<TOrderCase> cases = {
        {"sorted", [this] { Sort(1, false); }, false},
        {"thinned", [&] { Reorder(everyThird(table.RowCount() - 1)); }, false},
        {"sorted, then rows deleted",
         [this] {
             Sort(1, true);
             earlier.push_back(table.RowsDeleted(20, 90));
             table.SwapRowOrder(earlier.back());
         },
         false},
        {"sorted and filtered", [this] { Sort(4, false); }, true},
    };
    std::string crLf = "K\tV\tW\r\n";
    for (int i = 0; i < 150; ++i)
        crLf += std::to_string(i * 37 % 151) + "\tv" + std::to_string(i) + "\tw\r\n";
    std::string longLines = "W\tL\tK\n";
    for (int i = 0; i < 60; ++i)
        longLines += "x\t" + std::string(i < 30 ? 400 : 9000, static_cast<char>('a' + i % 26)) + "\t"
            + std::to_string(i * 7 % 61) + "\n";
    for (const TOrderCase& order : cases) {
        table.DeleteDataTable();
        earlier.clear();
        Load({crLf, longLines});
        table.SetCell(2, 5, "edited");
        table.SetCell(4, 170, "edited long");
        table.EmptyCells(1, 40, 2, 45);
        table.EmptyCells(3, 160, 4, 200);
        order.reorder();
        std::string oneByOne;
        for (const Cells& row : Rows()) {
            for (std::size_t c = 1; c < row.size(); ++c)
                oneByOne += (c > 1 ? "\t" : "") + row[c];
            oneByOne += "\r\n";
        }
        if (order.filtered)
            Filter();
        EXPECT_EQ(Saved(), oneByOne) << order.name;
    }
}

TEST_F(RowOrderTest, DeletedRowsGoWithTheirLabelsAndComeBack)
{
    LoadColumn({"a", "b", "c", "d", "e"});
    quorbel::TRowOrder order = table.RowsDeleted(2, 3);
    table.SwapRowOrder(order);
    EXPECT_EQ(Column(0), (Cells{"1", "4", "5"}));
    EXPECT_EQ(Saved(), "V\r\na\r\nd\r\ne\r\n");
    // Out of the loaded order, rows go from the list of places.
    Sort(1, true);
    quorbel::TRowOrder sorted = table.RowsDeleted(1, 1);
    table.SwapRowOrder(sorted);
    EXPECT_EQ(Column(1), (Cells{"d", "a"}));
    table.SwapRowOrder(sorted);
    Undo();
    table.SwapRowOrder(order);
    EXPECT_EQ(Column(1), (Cells{"a", "b", "c", "d", "e"}));
    // The title row is no data row to delete.
    quorbel::TRowOrder none = table.RowsDeleted(0, 0);
    table.SwapRowOrder(none);
    EXPECT_EQ(table.RowCount(), 6);
}

TEST_F(RowOrderTest, DuplicatesGoByEveryCellWhateverTheFilesColumns)
{
    Load({"A\tB\n1\tx\n2\ty\n1\tx\n1\n", "B\tA\nx\t1\ny\t3\n\t1\n"});
    table.SetCell(1, 2, "1");
    table.SetCell(2, 2, "x");
    Reorder(quorbel::RowsWithoutDuplicates(table, {}));
    EXPECT_EQ(Column(0), (Cells{"1", "4", "6"}));
    Undo();
    EXPECT_EQ(table.RowCount(), 8);
}

// Of equal rows the first shown stays, though the rows are read in their
// loaded order; a deleted row takes no part.
TEST_F(RowOrderTest, DuplicatesOfAnotherOrderLeaveTheFirstShown)
{
    LoadColumn({"a", "b", "a", "x"});
    Reorder({3, 2, 1, 0});
    earlier.push_back(table.RowsDeleted(1, 1));
    table.SwapRowOrder(earlier.back());
    Reorder(quorbel::RowsWithoutDuplicates(table, {}));
    EXPECT_EQ(Column(0), (Cells{"3", "2"}));
}

// Rows are told apart by four bytes of a hash: among many different rows
// some share them, and stay.
TEST_F(RowOrderTest, RowsThatShareAHashButDifferStay)
{
    const std::uint32_t different = 300000;
    std::string text = "V\n";
    for (std::uint32_t row = 0; row < different; ++row)
        text += std::to_string(row) + "\n";
    text += "17\n299999\n";
    Load({text});
    const std::vector<std::uint32_t> kept = quorbel::RowsWithoutDuplicates(table, {});
    std::vector<std::uint32_t> first(different);
    std::iota(first.begin(), first.end(), 0);
    EXPECT_EQ(kept, first);
}

// A filter shows some rows: edits, emptying and deleting reach those, and
// the save writes every row in the order beneath the filter.
TEST_F(RowOrderTest, FilterShowsSomeRowsAndTheSaveWritesEvery)
{
    LoadColumn({"a", "b", "c", "d", "e"});
    Sort(1, true);
    quorbel::TRowOrder filtered = table.RowOrder().ShowingOnly({0, 2, 4});
    table.SwapRowOrder(filtered);
    EXPECT_EQ(Column(0), (Cells{"5", "3", "1"}));
    table.SetCell(1, 1, "E");
    table.EmptyCells(1, 2, 1, 2);
    quorbel::TRowOrder deleted = table.RowsDeleted(3, 3);
    table.SwapRowOrder(deleted);
    EXPECT_EQ(Column(1), (Cells{"E", ""}));
    EXPECT_EQ(Saved(), "V\r\nE\r\nd\r\n\r\nb\r\n");
    // A second filter picks among every row, not among those shown.
    quorbel::TRowOrder second = table.RowOrder().ShowingOnly({1, 3});
    table.SwapRowOrder(second);
    EXPECT_EQ(Column(1), (Cells{"d", "b"}));
    quorbel::TRowOrder every = table.RowOrder().Every();
    table.SwapRowOrder(every);
    EXPECT_FALSE(table.RowOrder().Filtering());
    EXPECT_EQ(Column(0), (Cells{"5", "4", "3", "2"}));
    // Undone in turn, the deletion brings row 1 back beneath the filter.
    table.SwapRowOrder(every);
    table.SwapRowOrder(second);
    table.SwapRowOrder(deleted);
    EXPECT_EQ(Column(0), (Cells{"5", "3", "1"}));
    EXPECT_EQ(Saved(), "V\r\nE\r\nd\r\n\r\nb\r\na\r\n");
}

TEST_F(RowOrderTest, RowsLoadedUnderAFilterShowAndAreSaved)
{
    LoadColumn({"a", "b"});
    quorbel::TRowOrder filtered = table.RowOrder().ShowingOnly({1});
    table.SwapRowOrder(filtered);
    Load({"V\nc\n"});
    EXPECT_EQ(Column(1), (Cells{"b", "c"}));
    EXPECT_EQ(Saved(), "V\r\na\r\nb\r\nc\r\n");
}

TEST_F(RowOrderTest, StoppedWorkRaisesTheStop)
{
    LoadColumn({"b", "a"});
    const auto no = [](std::uint64_t, std::uint64_t) { return false; };
    EXPECT_THROW(quorbel::SortedRows(table, 1, false, quorbel::TextCollationKey, no), quorbel::EWorkStopped);
    EXPECT_THROW(quorbel::RowsWithoutDuplicates(table, no), quorbel::EWorkStopped);
}

}  // namespace
