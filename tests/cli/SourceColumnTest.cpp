#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <utility>

namespace {

class SourceColumn : public QuorbelMerge {};

// Each row names its file as the command line or the list gave it, the
// title row names the column; standard input is "-".
TEST_F(SourceColumn, NamesTheFileOfEachRow)
{
    folder.Write("a.txt", "A\tB\n1\t2\n");
    folder.Write("b.txt", "b\tC\r\n3\t4\r\n\r\n");
    folder.Write("titles only.txt", "D\n");
    folder.Write("list.lst", "./a.txt\ntitles only.txt\n");
    const std::string rowsOfA = "1\t2\t\t";
    const std::string rowsOfB = "\t3\t4\tb.txt\r\n\t\t\tb.txt\r\n";
    const std::pair<std::string, std::string> cases[] = {
        {"--source-column=File a.txt b.txt", "A\tb\tC\tFile\r\n" + rowsOfA + "a.txt\r\n" + rowsOfB},
        {"--source-column File --files-from=list.lst b.txt", "A\tb\tC\tFile\r\n" + rowsOfA + "./a.txt\r\n" + rowsOfB},
        {"--source-column=Von a.txt - < b.txt", "A\tb\tC\tVon\r\n" + rowsOfA + "a.txt\r\n\t3\t4\t-\r\n\t\t\t-\r\n"},
    };
    for (const auto& [arguments, expected] : cases)
        ExpectSuccess(RunHere(arguments), expected, arguments);
}

// A title that matches the column's own, by the rule that joins titles
// (letter case, " (Copy)" marks, named empty titles), in any file, even one
// without rows, ends the merge before anything is written, naming the file
// and the title.
TEST_F(SourceColumn, RefusesATitleThatMatchesIt)
{
    folder.Write("a.txt", "A\n1\n");
    const std::string existing = folder.Write("out.txt", "keep me\n");
    const std::tuple<std::string, std::string, std::string> cases[] = {
        {"Source", "x\tSOURCE\n1\n", "SOURCE"},
        {"température", "TEMPÉRATURE\n", "TEMPÉRATURE"},
        {"x (copy)", "X\tx\n1\t2\n", "x (Copy)"},
        {"Empty column 1", "\tB\n1\t2\n", "Empty column 1"},
    };
    for (const auto& [name, titles, title] : cases) {
        folder.Write("b.txt", titles);
        for (const std::string output : {"", " -o out.txt"}) {
            const TRun run = RunHere("--source-column='" + name + "'" + output + " a.txt b.txt");
            EXPECT_EQ(run.exitCode, 1) << name;
            EXPECT_EQ(run.out, "") << name;
            EXPECT_EQ(run.err,
                      "File " + folder.Path("b.txt") + ": its title \"" + title
                          + "\" matches the source column's title \"" + name + "\"\n")
                << name;
        }
    }
    EXPECT_EQ(TTempFolder::Read(existing), "keep me\n");
}

// A tab or line break in the title or in a file name would break the rows:
// the title is a usage error, a file name (as a list ended by NUL can give
// one) an error that shows the name on one line.
TEST_F(SourceColumn, RefusesWhatWouldBreakTheRows)
{
    folder.Write("a.txt", "A\n1\n");
    folder.Write("line\nbreak.txt", "A\n1\n");
    folder.Write("names.lst", std::string("a.txt\0line\nbreak.txt\0", 22));
    const TFailure cases[] = {
        {"--source-column=$'a\\tb' a.txt", 2,
         "quorbel-merge: the title of --source-column cannot hold a tab or line break\n"},
        {"--source-column= a.txt", 2, "quorbel-merge: option --source-column needs a column title\n"},
        {"a.txt --source-column", 2, "quorbel-merge: option --source-column needs a column title\n"},
        {"--source-column=File -0 --files-from=names.lst", 1,
         "The file name \"line\\nbreak.txt\" cannot stand in the source column: it holds a tab or line break\n"},
    };
    for (const TFailure& failure : cases)
        ExpectFailure(RunHere(failure.commandLine), failure);
}

}  // namespace
