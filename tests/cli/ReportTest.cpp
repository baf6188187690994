#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class Report : public QuorbelMerge {};

// Files by number, one line a column with the files that fill it and their
// spellings, the near matches of every kind and what joining them does, the
// common columns; titles quoted with what cannot
// be seen or would confuse escaped, and long ones cut.
TEST_F(Report, ShowsWhereTheColumnsComeFrom)
{
    folder.Write("a.txt", "Temp\tSal\tStraße\n1\t2\t3\n");
    folder.Write("b.txt", "temp\tSal \tSTRASSE\t\xEF\xBB\xBFid\tsay \"hi\"\x01\n1\n");
    folder.Write("c.txt", "ID\tX\n");
    folder.Write("d.txt", "TEMP\tid\tA title far too long to be shown whole in a report\n1\t2\t3\n");
    const std::string expected =
        "File  Name\n"
        "   1  a.txt\n"
        "   2  b.txt\n"
        "   3  c.txt  (no rows: fills no column)\n"
        "   4  -\n"
        "\n"
        "Column  1 2 3 4  Title                                          Other spellings\n"
        "     1  x x . x  \"TEMP\"                                         \"Temp\" (1), \"temp\" (2)\n"
        "     2  x . . .  \"Sal\"\n"
        "     3  x . . .  \"Straße\"\n"
        "     4  . x . .  \"Sal \"\n"
        "     5  . x . .  \"STRASSE\"\n"
        "     6  . x . .  \"\\uFEFFid\"\n"
        "     7  . x . .  \"say \\\"hi\\\"\\x01\"\n"
        "     8  . . . x  \"id\"\n"
        "     9  . . . x  \"A title far too long to be shown whole i\"...\n"
        "\n"
        "Near matches\n"
        "  columns 2 \"Sal\" and 4 \"Sal \" differ only by blanks at either end\n"
        "    --join-near joins them into column 2\n"
        "  columns 3 \"Straße\" and 5 \"STRASSE\" differ only by letter case the title rule does not join\n"
        "    --join-near joins them into column 3\n"
        "  columns 6 \"\\uFEFFid\" and 8 \"id\" differ only by a byte-order mark\n"
        "    --join-near joins them into column 6\n"
        "\n"
        "Common columns\n"
        "  --common-columns keeps none: no title is in every file\n";
    const TRun run = RunHere("--report a.txt b.txt c.txt - < d.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, expected);
}

// Columns of file marks are as wide as the files' numbers; a table without
// near matches says so.
TEST_F(Report, AlignsManyFiles)
{
    std::string arguments = "--report";
    for (int file = 1; file <= 10; ++file)
        arguments += " '" + folder.Write(std::to_string(file) + ".txt", file == 10 ? "B\n1\n" : "A\n1\n") + "'";
    const std::string grid =
        "Column   1  2  3  4  5  6  7  8  9 10  Title  Other spellings\n"
        "     1   x  x  x  x  x  x  x  x  x  .  \"A\"\n"
        "     2   .  .  .  .  .  .  .  .  .  x  \"B\"\n"
        "\n"
        "Near matches\n"
        "  none\n"
        "\n"
        "Common columns\n"
        "  --common-columns keeps none: no title is in every file\n";
    const TRun run = Run(arguments);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_NE(run.out.find("\n\n"), std::string::npos);
    EXPECT_EQ(run.out.substr(run.out.find("\n\n") + 2), grid);
}

// The report reads what the merge reads and fails where it fails; it writes
// to -o as the merge does, and takes no source column, which it would not
// show.
TEST_F(Report, FailsAndWritesAsTheMergeDoes)
{
    folder.Write("a.txt", "A\n1\n");
    folder.Write("empty.txt", "");
    const TFailure cases[] = {
        {"--report a.txt missing.txt", 1,
         "Datei " + folder.Path("missing.txt") + " kann nicht geöffnet werden. No such file or directory\n"},
        {"--report a.txt empty.txt", 1,
         "File " + folder.Path("empty.txt") + ": Listenindex überschreitet das Maximum (0)\n"},
        {"--report --source-column=From a.txt", 2,
         "quorbel-merge: --report writes no rows, so it takes no --source-column\n\nUsage: quorbel-merge"},
    };
    for (const TFailure& failure : cases)
        ExpectFailure(RunHere(failure.commandLine), failure);
    const TRun written = RunHere("--report -o report.txt a.txt");
    EXPECT_EQ(written.exitCode, 0);
    EXPECT_EQ(written.out, "");
    EXPECT_EQ(TTempFolder::Read(folder.Path("report.txt")), RunHere("--report a.txt").out);
}

}  // namespace
