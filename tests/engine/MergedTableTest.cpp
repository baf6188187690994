#include "Errors.h"
#include "TableFixture.h"

using quorbel::TMergedTable;
using Grid = std::vector<std::vector<std::string>>;

namespace {

TEST_F(TableTest, StartsAsOneEmptyCellWithoutHeadings)
{
    EXPECT_EQ(table.ColCount(), 1);
    EXPECT_EQ(table.RowCount(), 1);
    EXPECT_EQ(table.FixedCols(), 0);
    EXPECT_EQ(table.FixedRows(), 0);
    EXPECT_EQ(table.Cell(0, 0), "");
    EXPECT_EQ(table.Cell(5, 7), "");
}

TEST_F(TableTest, AppendingToTheEmptyTableAddsLabelsTitlesAndHeadings)
{
    Load({"A\tB\tC\n1\t2\t3\n4\t5\t6\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B", "C"}, {"1", "1", "2", "3"}, {"2", "4", "5", "6"}}));
    EXPECT_EQ(table.FixedCols(), 1);
    EXPECT_EQ(table.FixedRows(), 1);
}

TEST_F(TableTest, OneColumnBlockWidensTheEmptyTable)
{
    Load({"A\n1\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A"}, {"1", "1"}}));
}

TEST_F(TableTest, LaterBlocksAreLabelledFromTheRowCountOn)
{
    Load({"A\n1\n2\n3\n4\n5\n", "a\n6\n7\n"});
    EXPECT_EQ(table.Cell(0, 6), "6");
    EXPECT_EQ(table.Cell(0, 7), "7");
    EXPECT_EQ(table.Cell(1, 0), "a");
    EXPECT_EQ(table.Cell(1, 7), "7");
}

TEST_F(TableTest, BlockWithoutRowsChangesNothingNotEvenTitles)
{
    Load({"Temp\tSal\n1\t2\n", "TEMP\tO2\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "Temp", "Sal"}, {"1", "1", "2"}}));
}

TEST_F(TableTest, NarrowerBlockLeavesTheRestOfItsRowsEmpty)
{
    Load({"A\tB\tC\n1\t2\t3\n", "B\n9\n\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B", "C"}, {"1", "1", "2", "3"}, {"2", "", "9", ""}, {"3", "", "", ""}}));
}

TEST_F(TableTest, EmptyingDropsEveryCellForGood)
{
    std::string wide;
    for (int c = 0; c < 9; ++c)
        wide += "T" + std::to_string(c) + "\t";
    wide += "\n";
    for (int r = 0; r < 9; ++r)
        wide += "x\tx\tx\tx\tx\tx\tx\tx\tx\n";
    Load({wide});
    table.SetCell(3, 3, "edited");
    table.DeleteDataTable();
    EXPECT_EQ(Rows(), (Grid{{""}}));
    EXPECT_EQ(table.FixedRows(), 0);
    Load({"P\tQ\n1\t2\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "P", "Q"}, {"1", "1", "2"}}));
    table.SetColCount(10);
    table.SetRowCount(10);
    for (TMergedTable::Index c = 3; c < 10; ++c)
        for (TMergedTable::Index r = 0; r < 10; ++r)
            ASSERT_EQ(table.Cell(c, r), "");
}

TEST_F(TableTest, MovesCarryWholeColumnsAndRowsWithTheirLabels)
{
    Load({"A\tB\tC\n1\t2\t3\n4\t5\t6\n7\t8\t9\n"});
    table.MoveColumn(1, 3);
    table.MoveRow(3, 1);
    EXPECT_EQ(Rows(), (Grid{{"", "B", "C", "A"}, {"3", "8", "9", "7"}, {"1", "2", "3", "1"}, {"2", "5", "6", "4"}}));
    Load({"a\tD\nx\ty\n"});
    EXPECT_EQ(Row(0), (std::vector<std::string>{"", "B", "C", "a", "D"}));
    EXPECT_EQ(Row(4), (std::vector<std::string>{"4", "", "", "x", "y"}));
}

TEST_F(TableTest, FixedRowAndColumnDoNotMove)
{
    Load({"A\tB\n1\t2\n3\t4\n"});
    const Grid before = Rows();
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
    table.SetCell(1, 1, "one");
    table.SetCell(2, 0, "Bee");
    table.MoveColumn(1, 2);
    table.MoveRow(1, 2);
    EXPECT_EQ(Rows(), (Grid{{"", "Bee", "A"}, {"2", "4", "3"}, {"1", "2", "one"}}));
}

TEST_F(TableTest, CountRulesKeepHeadingsBelowTheCounts)
{
    Load({"A\tB\n1\t2\n"});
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
