/*
 * Runs the merge program at QUORBEL_MERGE as a shell command on files in a temp folder. Standard
 * output comes back through a pipe and standard error through a file. The checks cover exit codes,
 * merged output in CR LF lines without the label column, error messages and usage, and that a
 * failed run leaves the output file as it was.
 */
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

struct TRun {
    int exitCode;
    std::string out;
    std::string err;
};

class QuorbelMerge : public testing::Test {
protected:
    // The arguments reach the shell as given, so callers quote paths themselves; standard error
    // goes to a file in the temp folder and is read after pclose.
    TRun Run(const std::string& arguments)
    {
        const std::string errFile = folder.Path("stderr");
        const std::string command = std::string(QUORBEL_MERGE) + " " + arguments + " 2>" + errFile;
        FILE* pipe = popen(command.c_str(), "r");
        std::string out;
        char buffer[4096];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            out.append(buffer, got);
        const int status = pclose(pipe);
        return {WEXITSTATUS(status), out, TTempFolder::Read(errFile)};
    }
    // Writes the file and returns its path in single quotes for the command line.
    std::string Input(const std::string& name, const std::string& bytes) { return "'" + folder.Write(name, bytes) + "'"; }

    TTempFolder folder;
};

TEST_F(QuorbelMerge, AppendsFilesInTheOrderGiven)
{
    const std::string a = Input("a.txt", "Temp\tSal\r\n1\t2\r\n");
    const std::string b = Input("b.txt", "sal\tO2\n3\t4\n");
    const TRun run = Run(a + " " + b);
    EXPECT_EQ(run.exitCode, 0);
    // b's sal matches Sal ignoring case and gives it its spelling, O2 is new, and a row without a
    // field in a column writes an empty field.
    EXPECT_EQ(run.out, "Temp\tsal\tO2\r\n1\t2\t\r\n\t3\t4\r\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(QuorbelMerge, WritesToTheOutputFile)
{
    const std::string a = Input("a.txt", "A\n1\n");
    const TRun run = Run("-o '" + folder.Path("out.txt") + "' " + a);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(TTempFolder::Read(folder.Path("out.txt")), "A\r\n1\r\n");
}

TEST_F(QuorbelMerge, ErrorsLeaveTheOutputAsItWas)
{
    const std::string good = Input("good.txt", "A\n1\n");
    const std::string empty = Input("empty.txt", "");
    const std::string existing = folder.Write("existing.txt", "keep me\n");
    struct TCase {
        std::string arguments;
        std::string message;
        std::string output;
    };
    // An empty input and a missing one each end the run with exit code 1; a relative missing name
    // is reported with the absolute path built from the current directory.
    const TCase cases[] = {
        {"-o '" + existing + "' " + good + " " + empty,
         "File " + folder.Path("empty.txt") + ": Listenindex überschreitet das Maximum (0)\n", existing},
        {"-o '" + folder.Path("new.txt") + "' " + good + " missing.txt",
         "Datei " + std::filesystem::current_path().string() + "/missing.txt kann nicht geöffnet werden. No such file or directory\n",
         folder.Path("new.txt")},
    };
    for (const TCase& c : cases) {
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.message);
    }
    // Neither an existing output nor a new one is touched, and the folder holds only the three
    // inputs and the stderr file.
    EXPECT_EQ(TTempFolder::Read(existing), "keep me\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("new.txt")));
    EXPECT_EQ(folder.EntryCount(), 4u);
}

TEST_F(QuorbelMerge, UsageForHelpAndWrongArguments)
{
    const TRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: quorbel-merge [-o OUTPUT] [--files-from=LIST [-0]] [FILE...]", 0), 0u);
    // An unknown option, -o without a value and no arguments at all each exit with code 2 and
    // print the usage on standard error only.
    for (const std::string arguments : {"--bogus a.txt", "-o", ""}) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.err.find("Usage: quorbel-merge"), std::string::npos) << arguments;
    }
}

}  // namespace
