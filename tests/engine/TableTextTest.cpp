/*
 * Tests WriteArea against a reference built cell by cell from the fixture's Row, over three
 * 40000-row files that each span several pieces. Each change starts from a freshly loaded table,
 * because DeleteDataTable runs before Load in every round. After the change, several areas are
 * written in two text forms and compared whole with the reference. A second test has the progress
 * callback refuse at its second call, and expects EWriteStopped after only part of the text has
 * been written.
 */
#include "table/TableText.h"
#include "TableFixture.h"
#include "files/Errors.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <functional>

using quorbel::TMergedTable;

namespace {

// Rows are written in pieces of about half a megabyte, on several cores,
// straight from their files' lines wherever they show as loaded, and cell
// by cell where they do not; so each file here spans several pieces.
class TableTextTest : public TableTest {
protected:
    // Row r holds r, then r % 61 x's, then a third field. For example, row 14 is "14", fourteen
    // x's and an empty third field (14 % 7 == 0). Row 9973 gets the code-page word, and row 1000
    // gets the UTF-8 one.
    static std::string File(const std::string& titles, const std::string& lineEnd, bool lastLineEnded)
    {
        std::string text = titles + lineEnd;
        for (int r = 0; r < 40000; ++r) {
            // A character of the code page in a few rows, UTF-8 in others.
            const std::string third = r % 9973 == 0 ? "caf\xE9" : r % 1000 == 0 ? "caf\xC3\xA9" : r % 7 == 0 ? "" : "z";
            text += std::to_string(r) + "\t" + std::string(static_cast<std::size_t>(r % 61), 'x') + "\t" + third;
            // Fields past the titles show nowhere.
            if (r % 5 == 0)
                text += "\textra";
            // Only the final row can lack its line end, so the loaded rows are the same either
            // way.
            if (r < 39999 || lastLineEnded)
                text += lineEnd;
        }
        return text;
    }

    // Collects every byte the output buffer hands its callback, in order, and passes an empty
    // progress argument.
    std::string Written(const quorbel::TTableArea& area, const quorbel::TTextForm& form)
    {
        std::string text;
        quorbel::TOutputBuffer output([&text](std::string_view bytes) { text += bytes; });
        quorbel::WriteArea(table, area, form, output, {});
        return text;
    }

    // The same, cell by cell.
    std::string Expected(const quorbel::TTableArea& area, const quorbel::TTextForm& form) const
    {
        std::string text;
        // Rows and columns run inclusive of bottom and right, and every row ends with the line
        // end, the last one too.
        for (TMergedTable::Index r = area.top; r <= area.bottom; ++r) {
            const std::vector<std::string> row = Row(r);
            for (TMergedTable::Index c = area.left; c <= area.right; ++c) {
                // A column at or past the row's width reads as empty, which the area reaching
                // right + 1 relies on.
                const std::string cell = c < std::ssize(row) ? row[static_cast<std::size_t>(c)] : "";
                text += (c > area.left ? "\t" : "");
                // Cells that are already UTF-8 pass unchanged, so only the code-page cells are
                // converted.
                text += form.inUtf8 && !quorbel::IsUtf8(cell) ? quorbel::Windows1252ToUtf8(cell) : cell;
            }
            text += form.lineEnd;
        }
        return text;
    }
};

TEST_F(TableTextTest, WritesWhatTheCellsSayAcrossThePiecesOfLargeFiles)
{
    // The three files differ in column order, line end and final break. Together they give row
    // indices up to 120000, so the edits and moves below reach all of them.
    const std::vector<std::string> files{File("A\tB\tC", "\r\n", true), File("C\tA\tD", "\r", false),
                                         File("A\tB\tC", "\n", false)};
    struct TChange {
        const char* name;
        std::function<void(TMergedTable&)> make;
    };
    const TChange changes[] = {
        {"as loaded", [](TMergedTable&) {}},
        {"columns moved", [](TMergedTable& t) { t.MoveColumn(1, 3); }},
        {"rows moved across files",
         [](TMergedTable& t) {
             t.MoveRow(5, 70000);
             t.MoveRow(100000, 2);
         }},
        {"cells edited in the middle of pieces",
         [](TMergedTable& t) {
             for (const TMergedTable::Index r : {1, 2, 15000, 15001, 40000, 40001, 79999, 120000})
                 t.SetCell(2, r, "edited");
         }},
        {"a rectangle emptied", [](TMergedTable& t) { t.EmptyCells(1, 30000, 2, 50000); }},
        {"labels among the data",
         [](TMergedTable& t) {
             t.SetFixedCols(0);
             t.MoveColumn(0, 2);
         }},
    };
    const quorbel::TTextForm saved{"\r\n", true, false};
    const quorbel::TTextForm copied{"\n", false, true};
    // The fixture numbers files from a counter that is never reset, so each round writes new
    // names, such as in4 to in6 in the second round.
    for (const TChange& change : changes) {
        SCOPED_TRACE(change.name);
        table.DeleteDataTable();
        Load(files);
        change.make(table);
        // The extent is read after the change, since moving columns or rows may alter it.
        const TMergedTable::Index right = table.ColCount() - 1;
        const TMergedTable::Index bottom = table.RowCount() - 1;
        const struct {
            const char* name;
            quorbel::TTableArea area;
            const quorbel::TTextForm& form;
        } areas[] = {
            {"the whole result", {1, 0, right, bottom}, saved},
            {"the whole result in UTF-8", {1, 0, right, bottom}, copied},
            {"two inner columns of some rows", {2, 7, 3, 100003}, copied},
            {"the labels and a column", {0, 1, 1, bottom}, copied},
            {"a column past the table", {right, 1, right + 1, 5000}, copied},
        };
        for (const auto& a : areas) {
            SCOPED_TRACE(a.name);
            // EXPECT_TRUE on == reports a mismatch without printing the texts, which run to
            // megabytes.
            EXPECT_TRUE(Written(a.area, a.form) == Expected(a.area, a.form));
        }
    }
}

// A stop asked for halfway ends the writing there.
TEST_F(TableTextTest, StopsWhenTheProgressSaysSo)
{
    Load({File("A\tB", "\n", true)});
    std::string text;
    quorbel::TOutputBuffer output([&text](std::string_view bytes) { text += bytes; });
    std::vector<std::uint64_t> told;
    // Returns true at the first call and false at the second, while recording the done count of
    // both.
    const auto stopAtTheSecond = [&](std::uint64_t done, std::uint64_t) {
        told.push_back(done);
        return told.size() < 2;
    };
    EXPECT_THROW(
        quorbel::WriteArea(table, {1, 0, 2, table.RowCount() - 1}, {"\n", false, false}, output, stopAtTheSecond),
        quorbel::EWriteStopped);
    EXPECT_EQ(told.size(), 2u);
    // Shorter than the full text means the writing ended partway rather than after finishing.
    EXPECT_LT(text.size(), Expected({1, 0, 2, table.RowCount() - 1}, {"\n", false, false}).size());
}

}  // namespace
