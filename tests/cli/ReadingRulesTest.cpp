// What quorbel-merge makes of what it is given to read: files in UTF-16,
// lists with CR LF line ends or NUL bytes, names that hold control
// characters, titles that differ only by how their characters are composed,
// and too little memory.
#include "QuorbelMergeRun.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class ReadingRules : public QuorbelMerge {};

std::string Utf16LittleEndian(const std::u16string& text)
{
    std::string bytes = "\xFF\xFE";
    for (const char16_t unit : text)
        bytes += std::string{static_cast<char>(unit & 0xFF), static_cast<char>(unit >> 8)};
    return bytes;
}

// A spreadsheet's "Unicode Text" merges with a file in UTF-8 as its text
// does; one that is not UTF-16 after all, and one of only a byte-order
// mark, fail with their file.
TEST_F(ReadingRules, ReadsUtf16AsItsUtf8)
{
    folder.Write("unicode.txt", Utf16LittleEndian(u"Name\tCaf\u00E9\r\n1\t\U0001F600\r\n"));
    folder.Write("utf8.txt", "NAME\tx\n2\t3\n");
    folder.Write("cut.txt", Utf16LittleEndian(u"A\r\n1") + "\n");
    folder.Write("mark.txt", "\xEF\xBB\xBF");
    const TRun run = RunHere("unicode.txt utf8.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "NAME\tCaf\u00E9\tx\r\n1\t\U0001F600\t\r\n2\t\t3\r\n");
    const std::string cut = "File " + folder.Path("cut.txt")
                            + ": line 2 is not UTF-16, which the byte-order mark at its start promises: the file "
                              "ends in half a character (an odd number of bytes)\n";
    const TFailure failures[] = {
        {"utf8.txt cut.txt", 1, cut},
        {"--report utf8.txt cut.txt", 1, cut},
        {"utf8.txt mark.txt", 1, "File " + folder.Path("mark.txt") + ": Listenindex überschreitet das Maximum (0)\n"},
    };
    for (const TFailure& failure : failures)
        ExpectFailure(RunHere(failure.commandLine), failure);
}

// A list of lines may end them in CR LF; one that holds a NUL was written
// for -0 and is refused before any file is read, here before the missing
// one it names; with -0, a name may end in CR.
TEST_F(ReadingRules, TakesListsWithCrLfAndRefusesNulInLines)
{
    folder.Write("a.txt", "A\n1\n");
    folder.Write("b\r", "B\n2\n");
    folder.Write("crlf.lst", "a.txt\r\n\r\na.txt\r\n");
    const char nulList[] = "missing.txt\0a.txt\0";
    folder.Write("nul.lst", std::string(nulList, sizeof nulList - 1));
    const TRun crLf = RunHere("--files-from=crlf.lst");
    EXPECT_EQ(crLf.exitCode, 0);
    EXPECT_EQ(crLf.err, "");
    EXPECT_EQ(crLf.out, "A\r\n1\r\n1\r\n");
    const TRun endingInCr =
        Shell("cd '" + folder.Folder().string() + "' && printf 'b\\r\\0' | " QUORBEL_MERGE " -0 --files-from=-");
    EXPECT_EQ(endingInCr.exitCode, 0);
    EXPECT_EQ(endingInCr.out, "B\r\n2\r\n");
    const std::string refusal =
        ": the list holds a NUL byte, so its names end in NUL, not in line ends: read it with -0\n";
    const TFailure failures[] = {
        {"--files-from=nul.lst", 1, "File " + folder.Path("nul.lst") + refusal},
        {"--files-from=- < nul.lst", 1, "File /dev/stdin" + refusal},
    };
    for (const TFailure& failure : failures)
        ExpectFailure(RunHere(failure.commandLine), failure);
}

// What a name holds shows escaped, as the report shows titles: nothing in
// it acts on the terminal, and bytes that are not UTF-8 stay bytes.
TEST_F(ReadingRules, MessagesEscapeControlCharactersInNames)
{
    const char names[] = "clear\x1B[2J.txt\0cr\r.txt\0M\xE4rz.txt\0";
    folder.Write("names.lst", std::string(names, sizeof names - 1));
    const std::string cases[][2] = {
        {"'clear\x1B[2J.txt'", "Datei " + folder.Path("clear\\x1B[2J.txt")},
        {"-0 --files-from=names.lst", "Datei " + folder.Path("clear\\x1B[2J.txt")},
        {"$'cr\\r.txt'", "Datei " + folder.Path("cr\\x0D.txt")},
        {"$'M\\xE4rz.txt'", "Datei " + folder.Path("M\\xE4rz.txt")},
    };
    for (const auto& [arguments, file] : cases)
        ExpectFailure(RunHere(arguments),
                      {arguments, 1, file + " kann nicht geöffnet werden. No such file or directory\n"});
    const TRun usage = RunHere("$'--\\x1b[2J'");
    EXPECT_EQ(usage.exitCode, 2);
    EXPECT_EQ(usage.err.substr(0, usage.err.find('\n')), "quorbel-merge: unknown option --\\x1B[2J");
}

// "Café" composed, as most programs write it, and decomposed, as macOS
// writes names, look alike: the report tells them apart.
TEST_F(ReadingRules, ReportsTitlesEqualOnceNormalised)
{
    folder.Write("composed.txt", "Caf\u00E9\n1\n");
    folder.Write("decomposed.txt", "Cafe\u0301\n2\n");
    const TRun run = RunHere("--report composed.txt decomposed.txt");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("     2  . x  \"Cafe\\u0301\"\n"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("Near matches\n  columns 1 \"Caf\u00E9\" and 2 \"Cafe\\u0301\" differ only by composed or "
                           "decomposed characters (Unicode normalisation)\n"),
              std::string::npos)
        << run.out;
}

// However little memory there is, the message says which file it ran out
// for, and a replaced output stays as it was.
TEST_F(ReadingRules, MemoryRunningOutNamesTheFile)
{
#ifdef QUORBEL_SANITIZE
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    if (std::system("command -v prlimit > /dev/null") != 0)
        GTEST_SKIP() << "no prlimit";
    folder.Write("small.txt", "A\n1\n");
    folder.Write("long.txt", "A\n" + std::string(std::size_t{48} << 20, 'x') + "\n");
    const std::string output = folder.Write("out.txt", "keep me\n");
    for (const std::string limit : {"9000000", "16000000"}) {
        const TRun run = Shell("cd '" + folder.Folder().string() + "' && prlimit --as=" + limit
                               + " " QUORBEL_MERGE " -o out.txt small.txt long.txt");
        EXPECT_EQ(run.exitCode, 1) << limit;
        EXPECT_TRUE(run.err == "Memory ran out while reading file " + folder.Path("long.txt") + "\n"
                    || run.err == "Memory ran out while writing file " + output + "\n")
            << limit << ": " << run.err;
        EXPECT_EQ(TTempFolder::Read(output), "keep me\n");
    }
}

}  // namespace
