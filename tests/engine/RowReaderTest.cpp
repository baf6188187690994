#include "table/RowReader.h"
#include "TableFixture.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

using quorbel::TMergedTable;
using quorbel::TRowReader;

namespace {

class RowReaderTest : public TableTest {
protected:
    // Reads every row, from row `first` round past the end to the row
    // before it as the find goes, both as the writer reads (its line where
    // it has one, else its cells) and as the find reads (line and cells),
    // and holds what it read against the table cell by cell. Returns how
    // many rows came as lines.
    int ReadEveryRow(TRowReader& rows, TMergedTable::Index first, const std::string& when)
    {
        int lines = 0;
        for (TMergedTable::Index k = 0; k < table.RowCount(); ++k) {
            const TMergedTable::Index r = (first + k) % table.RowCount();
            const std::vector<std::string> expected = Row(r);
            if (rows.Line(r)) {
                ++lines;
                EXPECT_EQ(FromLine(rows.LineFields(), expected[0]), expected) << when << ", row " << r;
            }
            const auto cells = rows.Cells(r);
            EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.end()), expected) << when << ", row " << r;
        }
        EXPECT_TRUE(rows.Cells(table.RowCount()).empty()) << when;
        EXPECT_FALSE(rows.Line(table.RowCount())) << when;
        return lines;
    }

    // A line does not hold the row's label.
    static std::vector<std::string> FromLine(const TRowReader::TLineFields& split, const std::string& label)
    {
        std::vector<std::string> cells{label};
        for (const std::int32_t field : split.fieldOfColumn)
            cells.emplace_back(field >= 0 && static_cast<std::size_t>(field) < split.fields.size()
                                   ? split.fields[static_cast<std::size_t>(field)]
                                   : std::string_view());
        return cells;
    }
};

struct TChange {
    const char* name;
    std::function<void()> change;
    // Rows read as lines once the change is made, where that is settled.
    std::optional<int> linesAfter;
};

// One reader made before the change and kept past it, as the find keeps
// its reader while the user works on the table between its slices: what
// it worked out for each block and where it read last must not outlive the
// table they were true of.
TEST_F(RowReaderTest, AReaderKeptAcrossAChangeReadsTheTableAsItIsThen)
{
    const TChange changes[] = {
        {"nothing", [] {}, 5},
        {"an edit in a row already read", [this] { table.SetCell(2, 2, "edited"); }, 4},
        {"an edit taken back",
         [this] {
             table.SetCell(2, 2, "edited");
             table.RestoreCell(2, 2, std::nullopt);
         },
         std::nullopt},
        {"cells of two rows emptied", [this] { table.EmptyCells(1, 2, 2, 3); }, 3},
        {"cells emptied and taken back",
         [this] {
             table.EmptyCells(1, 2, 2, 3);
             table.UndoEmptyCells();
         },
         5},
        {"a data column moved", [this] { table.MoveColumn(3, 1); }, 5},
        {"the label column moved among the data",
         [this] {
             table.SetFixedCols(0);
             table.MoveColumn(0, 2);
         },
         0},
        {"rows moved",
         [this] {
             table.MoveRow(5, 1);
             table.MoveRow(2, 4);
         },
         5},
        {"rows without a file added", [this] { table.SetRowCount(8); }, 5},
        {"a column taken off", [this] { table.SetColCount(3); }, 5},
        {"a column taken off and an empty one added",
         [this] {
             table.SetColCount(3);
             table.SetColCount(4);
         },
         5},
        {"a file with new columns appended", [this] { Load({"D\tc\nd1\tc1\nd2\tc2\n"}); }, 7},
        {"the table cleared and another file loaded",
         [this] {
             table.DeleteDataTable();
             Load({"C\tA\nlonger than any line before\tx\ny\tz\n\tw\nv\n"});
         },
         4},
    };
    for (const TChange& c : changes) {
        table.DeleteDataTable();
        Load({"A\tB\tC\n1\t2\t3\n4\t5\n\n7\t\t9\n", "c\tb\r\n30\t20\r\n"});
        TRowReader rows(table);
        ReadEveryRow(rows, 3, std::string("before ") + c.name);
        c.change();
        const int lines = ReadEveryRow(rows, 3, std::string("after ") + c.name);
        if (c.linesAfter) {
            EXPECT_EQ(lines, *c.linesAfter) << c.name;
        }
    }
}

}  // namespace
