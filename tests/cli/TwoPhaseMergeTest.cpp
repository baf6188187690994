#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace {

class TwoPhaseMerge : public QuorbelMerge {
protected:
    void SetUp() override
    {
        folder.Write("a.txt", "Temp\tSal\r\n1\t2\r\n");
        folder.Write("b.txt", "sal\tO2\n3\t4\n");
        folder.Write("titles only.txt", "Z\n");
    }
};

// The title line alone, as the merge writes it: later files' letter case,
// no column from a file without rows, the source column last.
TEST_F(TwoPhaseMerge, ColumnsOnlyWritesTheMergesTitleLine)
{
    const std::pair<std::string, std::string> cases[] = {
        {"--columns-only a.txt b.txt 'titles only.txt'", "Temp\tsal\tO2\r\n"},
        {"--columns-only --source-column=From a.txt b.txt", "Temp\tsal\tO2\tFrom\r\n"},
        {"--columns-only 'titles only.txt'", "\r\n"},
    };
    for (const auto& [arguments, expected] : cases)
        ExpectSuccess(RunHere(arguments), expected, arguments);
}

// The columns-only line of the whole list, then each part's rows in the
// given columns, is the merge of the whole list.
TEST_F(TwoPhaseMerge, PartsAddUpToTheWholeMerge)
{
    for (const std::string sourceColumn : {"", "--source-column=From "}) {
        const TRun whole = RunHere(sourceColumn + "a.txt 'titles only.txt' b.txt");
        const TRun parts =
            Shell("cd '" + folder.Folder().string() + "' && M=" + QUORBEL_MERGE + " && $M " + sourceColumn
                  + "--columns-only a.txt 'titles only.txt' b.txt > cols.txt && "
                  + "$M --columns-from=cols.txt --no-title-line " + sourceColumn + "a.txt && "
                  + "$M --columns-from=cols.txt --no-title-line " + sourceColumn + "'titles only.txt' b.txt");
        const std::string columns = TTempFolder::Read(folder.Path("cols.txt"));
        EXPECT_TRUE(whole.out.starts_with(columns)) << sourceColumn;
        ExpectSuccess(parts, whole.out.substr(columns.size()), sourceColumn);
    }
}

TEST_F(TwoPhaseMerge, NoTitleLineLeavesOnlyTheRows)
{
    ExpectSuccess(RunHere("--no-title-line a.txt b.txt"), "1\t2\t\r\n\t3\t4\r\n", "--no-title-line");
}

// Columns that do not fit the files refuse the merge before anything is
// written, naming the file and the title; options that ask for nothing, or
// for two things at once, are usage errors.
TEST_F(TwoPhaseMerge, RefusesColumnsThatDoNotFit)
{
    folder.Write("cols.txt", "Temp\tsal\r\n");
    folder.Write("empty.txt", "");
    const std::string existing = folder.Write("out.txt", "keep me\n");
    const TFailure cases[] = {
        {"--columns-from=cols.txt -o out.txt a.txt b.txt", 1,
         "File " + folder.Path("b.txt") + ": its title \"O2\" is in none of the columns of cols.txt\n"},
        {"--columns-from=cols.txt --source-column=sal a.txt", 1,
         "File " + folder.Path("a.txt") + ": its title \"Sal\" matches the source column's title \"sal\"\n"},
        {"--columns-from=cols.txt --source-column=From a.txt", 1,
         "File " + folder.Path("cols.txt") + ": its columns do not end in the source column \"From\"\n"},
        {"--columns-from=empty.txt a.txt", 1,
         "File " + folder.Path("empty.txt") + ": it holds no title line to take the columns from\n"},
        {"--columns-from=missing.txt a.txt", 1, "Datei " + folder.Path("missing.txt") + " kann nicht geöffnet werden"},
        {"--columns-from= a.txt", 2, "quorbel-merge: option --columns-from needs a file name\n"},
        {"--columns-only --no-title-line a.txt", 2,
         "quorbel-merge: --columns-only writes only the title line, so it takes no --no-title-line\n"},
        {"--columns-only --columns-from=cols.txt a.txt", 2,
         "quorbel-merge: --columns-only works the columns out, so it takes no --columns-from\n"},
        {"--report --no-title-line a.txt", 2, "quorbel-merge: --report writes no table"},
    };
    for (const TFailure& failure : cases)
        ExpectFailure(RunHere(failure.commandLine), failure);
    EXPECT_EQ(TTempFolder::Read(existing), "keep me\n");
}

// The given columns are written as they are spelt, the source column's
// too; a byte-order mark in front, as an editor may save them, is no part
// of the first title.
TEST_F(TwoPhaseMerge, GivenColumnsKeepTheirLetterCase)
{
    folder.Write("cols.txt", "\xEF\xBB\xBFTEMP\tSAL\tO2\tFROM\r\n");
    const std::string arguments = "--columns-from=cols.txt --source-column=from a.txt";
    ExpectSuccess(RunHere(arguments), "TEMP\tSAL\tO2\tFROM\r\n1\t2\t\ta.txt\r\n", arguments);
}

}  // namespace
