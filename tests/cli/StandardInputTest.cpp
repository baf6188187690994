#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class StandardInput : public QuorbelMerge {
protected:
    // quorbel-merge run with `arguments`, `input` on its standard input
    // through a pipe, and the folder as $TMPDIR.
    TRun Piped(const std::string& input, const std::string& arguments)
    {
        const std::string file = folder.Write("piped", input);
        return Shell("cat '" + file + "' | TMPDIR='" + folder.Folder().string() + "' " + QUORBEL_MERGE + " "
                     + arguments);
    }
};

// The pipe's content is merged where - stands, though the merge reads it
// twice; a pipe of a few megabytes crosses every buffer on the way. The copy
// kept meanwhile has no name, so nothing stays behind in $TMPDIR.
TEST_F(StandardInput, IsMergedWhereTheDashStands)
{
    const std::string a = Input("a.txt", "A\tB\n1\t2\n");
    const std::string d = Input("d.txt", "D\n5\n");
    std::string rows = "b\tC\n";
    for (int i = 0; i < 600000; ++i)
        rows += "3\t" + std::to_string(i) + "\n";
    std::string expected = "A\tb\tC\tD\r\n1\t2\t\t\r\n";
    for (int i = 0; i < 600000; ++i)
        expected += "\t3\t" + std::to_string(i) + "\t\r\n";
    expected += "\t\t\t5\r\n";
    const TRun run = Piped(rows, a + " - " + d);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out.size(), expected.size());
    EXPECT_TRUE(run.out == expected);
    EXPECT_EQ(folder.EntryCount(), 4u) << "the two inputs, the piped file and standard error's";
}

// A UTF-8 byte-order mark opens the first title of many exports; it is no
// part of the title, whether the file comes by name or through a pipe.
TEST_F(StandardInput, DropsAByteOrderMark)
{
    const std::string marked = "\xEF\xBB\xBFid\tv\n1\t2\n";
    const std::string plain = Input("plain.txt", "ID\n3\n");
    const std::string expected = "ID\tv\r\n1\t2\r\n3\t\r\n";
    EXPECT_EQ(Piped(marked, "- " + plain).out, expected);
    EXPECT_EQ(Run(Input("marked.txt", marked) + " " + plain).out, expected);
}

// In a list every line is a file's name, so a list can name a file called
// "-"; standard input stays untouched.
TEST_F(StandardInput, IsNotMeantByADashInAList)
{
    folder.Write("-", "A\n1\n");
    const std::string list = folder.Write("names.lst", "-\n");
    const TRun run =
        Shell("cd '" + folder.Folder().string() + "' && echo 'B' | " + QUORBEL_MERGE + " --files-from='" + list + "'");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "A\r\n1\r\n");
}

// Standard input can be read once, so a command line that reads it twice is
// wrong; what standard input holds or where its copy would go can fail the
// merge, with a message that says so.
TEST_F(StandardInput, RefusesWhatCannotWork)
{
    const std::string a = Input("a.txt", "A\n1\n");
    const std::string usage = "Usage: quorbel-merge";
    const std::string twice = "quorbel-merge: standard input can be read only once, but - names it twice\n\n";
    const TFailure cases[] = {
        {"echo A | " QUORBEL_MERGE " - " + a + " -", 2, twice},
        {"echo A | " QUORBEL_MERGE " --files-from=- -", 2, twice},
        {"echo A | " QUORBEL_MERGE " --files-from - -- -", 2, twice},
        {QUORBEL_MERGE " " + a + " - < /dev/null", 1, "File /dev/stdin: Listenindex überschreitet das Maximum (0)\n"},
        {QUORBEL_MERGE " - < /", 1, "Standard input: cannot be read (Is a directory)\n"},
        {"echo A | TMPDIR='" + folder.Path("none") + "' " QUORBEL_MERGE " -", 1,
         "Standard input: no copy can be kept in " + folder.Path("none") + " (No such file or directory)\n"},
    };
    for (const TFailure& failure : cases) {
        const TRun run = Shell(failure.commandLine);
        ExpectFailure(run, failure);
        EXPECT_EQ(run.err.find(usage) != std::string::npos, failure.exitCode == 2) << failure.commandLine;
    }
}

}  // namespace
