#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class ReconcileColumns : public QuorbelMerge {
protected:
    // Writes the files a, b, c ... and runs `options` on them, in the
    // test's folder.
    TRun Merge(const std::string& options, const std::vector<std::string>& texts)
    {
        std::string arguments = options;
        for (std::size_t file = 0; file < texts.size(); ++file) {
            const std::string name(1, static_cast<char>('a' + file));
            folder.Write(name, texts[file]);
            arguments += " " + name;
        }
        return RunHere(arguments);
    }
};

struct TCase {
    std::string options;
    std::vector<std::string> files;
    std::string result;
};

// Near matches joined into their first column, columns every file has
// (files without rows count, and a joined column is had through any of
// its titles), absent cells filled, apart from cells a short row leaves
// empty and from the source column.
TEST_F(ReconcileColumns, JoinKeepAndFill)
{
    const TCase cases[] = {
        {"--join-near", {"Temp\tSal\n1\t2\n", "Temp \tSal\n3\t4\n"}, "Temp\tSal\r\n1\t2\r\n3\t4\r\n"},
        {"--join-near",
         {"A\t\xC2\xA0straße\n1\t2\n", "STRASSE\xEF\xBB\xBF\ta\n3\t4\n"},
         "a\t\xC2\xA0straße\r\n1\t2\r\n4\t3\r\n"},
        {"--common-columns", {"A\tB\tC\n1\t2\t3\n", "b\tc\tD\n4\t5\t6\n"}, "b\tc\r\n2\t3\r\n4\t5\r\n"},
        {"--common-columns", {"A\tB\n1\t2\n", "B\n"}, "B\r\n2\r\n"},
        {"--common-columns --join-near", {"A\tB\n1\t2\n", "B \tC\n3\t4\n"}, "B\r\n2\r\n3\r\n"},
        {"--common-columns", {"A\tB \n1\t2\n", "B\tC\n3\t4\n"}, "error"},
        {"--fill=NA", {"A\tB\n1\t2\n", "B\tC\n3\t4\n5\n"}, "A\tB\tC\r\n1\t2\tNA\r\nNA\t3\t4\r\nNA\t5\t\r\n"},
        {"--fill=-- --source-column=File", {"A\n1\n", "B\n2\n"}, "A\tB\tFile\r\n1\t--\ta\r\n--\t2\tb\r\n"},
        {"--fill '' --join-near", {"A\tB\n1\t2\n", "b \n3\n"}, "A\tB\r\n1\t2\r\n\t3\r\n"},
    };
    for (const TCase& test : cases) {
        const TRun run = Merge(test.options, test.files);
        if (test.result == "error") {
            EXPECT_EQ(run.exitCode, 1) << test.options;
            EXPECT_EQ(run.err, "No title is in every file: keeping the common columns leaves none\n") << test.options;
        } else {
            ExpectSuccess(run, test.result, test.options);
        }
    }
}

// A near match of which one file fills two columns stays apart whole, and
// standard error says why; the others are joined.
TEST_F(ReconcileColumns, KeepApartWhatOneFileFillsTwice)
{
    const TRun run = Merge("--join-near", {"x\tX \ty\n1\t2\t3\n", " x\t y\n4\t5\n"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "x\tX \ty\t x\r\n1\t2\t3\t\r\n\t\t5\t4\r\n");
    EXPECT_EQ(run.err,
              "quorbel-merge: --join-near keeps columns 1 \"x\", 2 \"X \" and 4 \" x\" apart: file a "
              "fills columns 1 and 2\n");
}

// The report tells what joining would do with each near match, and which
// columns every file has, with and without joining them first.
TEST_F(ReconcileColumns, ReportSaysWhatTheyWouldDo)
{
    const std::vector<std::string> files = {"x\tX \ty\tz\n1\n", " Y\tz\tx\n2\n", "Z\tx\ty\n"};
    const TRun plain = Merge("--report", files);
    const TRun joined = Merge("--report --join-near", files);
    const auto tail = [](const TRun& run) { return run.out.substr(run.out.find("Near matches")); };
    EXPECT_EQ(tail(plain),
              "Near matches\n"
              "  columns 1 \"x\" and 2 \"X \" differ only by blanks at either end\n"
              "    --join-near keeps them apart: file 1 fills columns 1 and 2\n"
              "  columns 3 \"y\" and 5 \" Y\" differ only by blanks at either end\n"
              "    --join-near joins them into column 3\n"
              "\n"
              "Common columns\n"
              "  --common-columns keeps columns 1 \"x\" and 4 \"z\"\n");
    EXPECT_EQ(tail(joined).substr(tail(joined).find("Common")),
              "Common columns\n"
              "  --common-columns (after --join-near) keeps columns 1 \"x\", 3 \"y\" and 4 \"z\"\n");
    EXPECT_NE(Merge("--report", {"A\n1\n", "a\n"}).out.find("\n  --common-columns keeps them all\n"),
              std::string::npos);
}

// What the options cannot be given with, or as.
TEST_F(ReconcileColumns, RefuseWhatCannotBe)
{
    folder.Write("a", "A\n1\n");
    folder.Write("cols", "A\r\n");
    const TFailure cases[] = {
        {"--fill=$'\\t' a", 2, "quorbel-merge: the text of --fill cannot hold a tab or line break\n"},
        {"--report --fill=NA a", 2, "quorbel-merge: --report writes no rows, so it takes no --fill\n"},
        {"--report --common-columns a", 2,
         "quorbel-merge: --report says what --common-columns would keep without it\n"},
        {"--columns-from=cols --join-near a", 2,
         "quorbel-merge: --columns-from takes the columns as given, so it takes no --join-near or "
         "--common-columns\n"},
        {"--columns-from=cols --common-columns a", 2, "quorbel-merge: --columns-from takes the columns as given"},
    };
    for (const TFailure& failure : cases)
        ExpectFailure(RunHere(failure.commandLine), failure);
}

}  // namespace
