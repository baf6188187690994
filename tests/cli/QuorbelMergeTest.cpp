#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <tuple>
#include <vector>

namespace {

TEST_F(QuorbelMerge, AppendsFilesInTheOrderGiven)
{
    const std::string a = Input("a.txt", "Temp\tSal\r\n1\t2\r\n");
    const std::string b = Input("b.txt", "sal\tO2\n3\t4\n");
    const TRun run = Run(a + " " + b);
    EXPECT_EQ(run.exitCode, 0);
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
    const TCase cases[] = {
        {"-o '" + existing + "' " + good + " " + empty,
         "File " + folder.Path("empty.txt") + ": Listenindex überschreitet das Maximum (0)\n", existing},
        {"-o '" + folder.Path("new.txt") + "' " + good + " missing.txt",
         "Datei " + std::filesystem::current_path().string()
             + "/missing.txt kann nicht geöffnet werden. No such file or directory\n",
         folder.Path("new.txt")},
    };
    for (const TCase& c : cases) {
        const TRun run = Run(c.arguments);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.message);
    }
    EXPECT_EQ(TTempFolder::Read(existing), "keep me\n");
    EXPECT_FALSE(std::filesystem::exists(folder.Path("new.txt")));
    EXPECT_EQ(folder.EntryCount(), 4u);
}

TEST_F(QuorbelMerge, UsageForHelpAndWrongArguments)
{
    const TRun help = Run("--help");
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_EQ(help.out.rfind("Usage: quorbel-merge [options] [FILE...]\n", 0), 0u);
    for (const std::string arguments : {"--bogus a.txt", "-o", "", "--files-from", "--files-from=", "-0 a.txt"}) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.out, "") << arguments;
        EXPECT_NE(run.err.find("Usage: quorbel-merge"), std::string::npos) << arguments;
    }
}

// The version is the project's, as the build names it; it ends the program
// like --help, whatever else the command line holds, unless an error came
// first.
TEST_F(QuorbelMerge, PrintsItsVersion)
{
    const std::string version = "quorbel-merge " QUORBEL_VERSION "\n";
    const std::tuple<std::string, int, std::string> cases[] = {
        {"--version", 0, version},
        {"--version missing.txt", 0, version},
        {"--bogus --version", 2, ""},
    };
    for (const auto& [arguments, exitCode, out] : cases) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, exitCode) << arguments;
        EXPECT_EQ(run.out, out) << arguments;
    }
}

// However the names come, from the command line, from lists in files or on
// standard input, ended by line breaks or by NUL, it is one merge of the
// files in the order named.
TEST_F(QuorbelMerge, TakesFileNamesFromLists)
{
    const std::string a = folder.Write("a.txt", "A\n1\n");
    const std::string b = folder.Write("b b.txt", "B\n2\n");
    const std::string c = folder.Write("c\nc.txt", "a\tC\n3\t4\n");
    const std::string lines = folder.Write("lines.lst", a + "\n\n" + b);
    const std::string nuls = folder.Write("nuls.lst", std::string(b + '\0' + c + '\0'));
    const std::string expected = "a\tB\tC\r\n1\t\t\r\n\t2\t\r\n3\t\t4\r\n";
    for (const std::string& arguments : {
             "--files-from='" + lines + "' '" + c + "'",
             "--files-from '" + lines + "' '" + c + "'",
             "--files-from=- '" + c + "' < '" + lines + "'",
             "'" + a + "' -0 --files-from='" + nuls + "'",
         }) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 0) << arguments;
        EXPECT_EQ(run.out, expected) << arguments;
        EXPECT_EQ(run.err, "") << arguments;
    }
}

// Every message names what it concerns; a save that failed says what
// became of the file.
TEST_F(QuorbelMerge, ErrorsNameTheirFile)
{
    const std::string a = Input("a.txt", "A\n1\n");
    const std::string listed = folder.Write("missing.lst", folder.Path("gone.txt") + "\n");
    std::filesystem::create_directory(folder.Path("folder"));
    std::vector<std::pair<std::string, std::string>> cases = {
        {"--files-from='" + folder.Path("none.lst") + "'",
         "Datei " + folder.Path("none.lst") + " kann nicht geöffnet werden. No such file or directory"},
        {"--files-from=/dev/null", "quorbel-merge: no input files: the lists name none"},
        {"--files-from='" + listed + "'",
         "Datei " + folder.Path("gone.txt") + " kann nicht geöffnet werden. No such file or directory"},
        {a + " > /dev/full", "Standard output: Zu wenig Speicherplatz (No space left on device)"},
        {"-o '" + folder.Path("nowhere/out.txt") + "' " + a,
         "File " + folder.Path("nowhere/out.txt")
             + ": Datei nicht gefunden (No such file or directory). It was not created"},
        {"-o '" + folder.Path("folder") + "' " + a,
         "File " + folder.Path("folder") + ": Dateizugriff verweigert (Is a directory)"},
    };
    // A device like /dev/full, made here: a fault that replaced it must not
    // replace the system's.
    const std::string full = folder.Path("full");
    if (mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) == 0)
        cases.emplace_back("-o '" + full + "' " + a,
                           "File " + full + ": Zu wenig Speicherplatz (No space left on device)");
    for (const auto& [arguments, message] : cases) {
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments;
        EXPECT_EQ(run.err, message + "\n") << arguments;
    }
}

// As the shell's > refuses it to a user; root may write any file.
TEST_F(QuorbelMerge, RefusesAUserAReadOnlyFile)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "needs root to become another user";
    chmod(folder.Folder().c_str(), 0777);
    const std::string a = Input("a.txt", "A\n1\n");
    const std::string readOnly = folder.Write("read-only.txt", "old");
    chown(readOnly.c_str(), 65534, 65534);
    chmod(readOnly.c_str(), 0444);
    const TRun run = Shell("setpriv --reuid=65534 --regid=65534 --clear-groups " + std::string(QUORBEL_MERGE) + " -o '"
                           + readOnly + "' " + a);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "File " + readOnly + ": Dateizugriff verweigert (Permission denied)\n");
    EXPECT_EQ(TTempFolder::Read(readOnly), "old");
}

// Reading a file while the result goes into it would read the result back
// without end; replacing it with the result is fine.
TEST_F(QuorbelMerge, RefusesAnInputThatIsTheOutput)
{
    const std::string content = "A\n1\n";
    const std::string a = Input("a.txt", content);
    const std::string refusal = "File " + folder.Path("a.txt") + ": input file is output file\n";
    const std::string standardOutput = StandardOutputLink();
    for (const std::string& arguments : {a + " >> " + a, a + " > " + a, "-o " + standardOutput + " " + a + " >> " + a,
                                         "-o /proc/self/fd/3 " + a + " 3>> " + a}) {
        folder.Write("a.txt", content);
        const TRun run = Run(arguments);
        EXPECT_EQ(run.exitCode, 1) << arguments;
        EXPECT_EQ(run.err, refusal) << arguments;
    }
    EXPECT_EQ(TTempFolder::Read(folder.Path("a.txt")), content);
    const TRun replaced = Run("-o " + a + " " + a);
    EXPECT_EQ(replaced.exitCode, 0);
    EXPECT_EQ(TTempFolder::Read(folder.Path("a.txt")), "A\r\n1\r\n");
}

// Names of standard output give the result there, wherever it goes; the
// names themselves stay as they are.
TEST_F(QuorbelMerge, WritesToStandardOutputByItsNames)
{
    const std::string a = Input("a.txt", "A\n1\n");
    const std::string appended = folder.Write("appended.txt", "before\n");
    const std::string standardOutput = StandardOutputLink();
    for (const std::string& name : {standardOutput, std::string("/proc/self/fd/1"), std::string("/dev/fd/1")}) {
        const TRun run = Run("-o " + name + " " + a);
        EXPECT_EQ(run.exitCode, 0) << name;
        EXPECT_EQ(run.out, "A\r\n1\r\n") << name;
        EXPECT_EQ(Run("-o " + name + " " + a + " >> '" + appended + "'").exitCode, 0);
    }
    EXPECT_EQ(TTempFolder::Read(appended), "before\n" + std::string("A\r\n1\r\n") + "A\r\n1\r\n" + "A\r\n1\r\n");
    EXPECT_TRUE(std::filesystem::is_symlink(standardOutput));
}

// A reader that stops reading ends the merge quietly, with the status a
// broken pipe gives, whether or not the parent ignores SIGPIPE. The output
// is larger than the pipe, which quorbel-merge widens to 1 MiB, can hold.
TEST_F(QuorbelMerge, EndsQuietlyWhenTheReaderStops)
{
    std::string rows = "A\tB\n";
    for (int i = 0; i < 400000; ++i)
        rows += "1\t2\n";
    const std::string a = Input("a.txt", rows);
    for (const std::string trap : {"", "trap \"\" PIPE; "}) {
        const TRun run = Shell(trap + QUORBEL_MERGE + " " + a + " | head -c 1 > /dev/null; exit ${PIPESTATUS[0]}");
        EXPECT_EQ(run.exitCode, 128 + SIGPIPE) << trap;
        EXPECT_EQ(run.err, "") << trap;
    }
}

// The list is read once the output is open: a FIFO as list holds the merge
// there while a signal comes.
TEST_F(QuorbelMerge, SignalsDuringASaveLeaveNoTemporaryFile)
{
    const std::string out = folder.Write("out.txt", "old");
    const std::string list = folder.Path("list");
    ASSERT_EQ(mkfifo(list.c_str(), 0600), 0);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        const pid_t child = fork();
        if (child == 0) {
            execl(QUORBEL_MERGE, QUORBEL_MERGE, "-o", out.c_str(), "--files-from", list.c_str(), nullptr);
            _exit(127);
        }
        const int writer = open(list.c_str(), O_WRONLY);
        kill(child, signal);
        int status = 0;
        waitpid(child, &status, 0);
        close(writer);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << strsignal(signal);
        EXPECT_EQ(TTempFolder::Read(out), "old");
        EXPECT_EQ(folder.EntryCount(), 2u);
    }
}

}  // namespace
