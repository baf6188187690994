/*
 * Tests quorbel::WriteResult, which saves the merged table as tab-separated lines ending in CR LF,
 * titles first and without row labels, in the current column and row order. WriterTest adds Saved,
 * which writes to result.txt in the test folder and reads it back, to the table fixture; most
 * tests compare its bytes. Other tests cover replacing an existing file or a link's target, the
 * messages for unwritable targets and for memory running out, and faults injected into system
 * calls. Round-trip tests load the saved text into an emptied table and expect the same rows and
 * bytes.
 */
#include "table/ResultWriter.h"
#include "FailingCalls.h"
#include "TableFixture.h"
#include "files/Errors.h"

#include <sys/stat.h>

#include <optional>
#include <random>

using Grid = std::vector<std::vector<std::string>>;

namespace {

class WriterTest : public TableTest {
protected:
    // Each call overwrites the previous save in result.txt, so a second call checks the table as
    // it is now.
    std::string Saved()
    {
        const std::string target = folder.Path("result.txt");
        quorbel::WriteResult(table, target);
        return TTempFolder::Read(target);
    }
};

TEST_F(WriterTest, WritesTitlesAndRowsWithoutLabels)
{
    Load({"A\tB\tC\n1\t2\t3\n4\t\t6\n"});
    // Input lines end in LF but every written line ends in CR LF; the empty middle cell of the
    // last row stays as two adjacent tabs.
    EXPECT_EQ(Saved(), "A\tB\tC\r\n1\t2\t3\r\n4\t\t6\r\n");
}

// A table with nothing loaded still saves one line end.
TEST_F(WriterTest, EmptyTableIsOneLineEnd) { EXPECT_EQ(Saved(), "\r\n"); }

TEST_F(WriterTest, OneDataColumnHasNoTabs)
{
    Load({"A\n1\n\n2"});
    // The empty data line stays an empty row, and the last line gets its CR LF though the input
    // had none.
    EXPECT_EQ(Saved(), "A\r\n1\r\n\r\n2\r\n");
}

TEST_F(WriterTest, WritesCellsByteForByteInTheirCurrentOrder)
{
    // The explicit length of 13 keeps the NUL byte inside the first data line. The expected text
    // shows the second file's c and b landing in the columns C and B, which are then saved with
    // the titles c and b.
    Load({std::string("A\tB\tC\n\xE9\0\t \t\xFF\n", 13), "c\tb\r\n3\t2\r\n"});
    table.MoveColumn(3, 1);
    table.MoveRow(2, 1);
    table.SetCell(2, 2, "edited");
    EXPECT_EQ(Saved(), "c\tA\tb\r\n3\t\t2\r\n\xFF\tedited\t \r\n");
}

TEST_F(WriterTest, WrittenFileLoadsBackIntoTheSameTable)
{
    // An empty title, an empty line, a row with five cells under four titles and a second file
    // with other columns must all come back from the saved file.
    Load({"Temp\tSal\t\tX\n1\t2\t3\n\n\t\t5\t6\t7\n", "sal\ttemp\tO2\n8\t9\n"});
    table.MoveColumn(2, 4);
    const Grid before = Rows();
    const std::string saved = Saved();
    // Emptying the table first means the reload sees only the saved text; the second save must
    // then match byte for byte.
    table.DeleteDataTable();
    Load({saved});
    EXPECT_EQ(Rows(), before);
    EXPECT_EQ(Saved(), saved);
}

TEST_F(WriterTest, ReplacesAnExistingFileKeepingItsPermissions)
{
    // The old content is longer than the new, so a leftover tail would show in the read-back.
    const std::string target = folder.Write("result.txt", "old content that is longer\n");
    chmod(target.c_str(), 0640);
    Load({"A\n1\n"});
    quorbel::WriteResult(table, target);
    EXPECT_EQ(TTempFolder::Read(target), "A\r\n1\r\n");
    struct stat status {};
    stat(target.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0640u);
    // The count matches the files present before the save, so no temporary file is left beside the
    // target.
    EXPECT_EQ(folder.EntryCount(), 2u);
}

TEST_F(WriterTest, SavingThroughALinkReplacesTheFileItPointsTo)
{
    const std::string target = folder.Write("real.txt", "old\n");
    const std::string link = folder.Path("link.txt");
    // The save must write through the link: the link stays a symlink and the file it points to
    // gets the new content.
    std::filesystem::create_symlink(target, link);
    Load({"A\n1\n"});
    quorbel::WriteResult(table, link);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(TTempFolder::Read(target), "A\r\n1\r\n");
}

// One unwritable target: a name for failure output, the path, and the expected what() text.
struct TTargetError {
    const char* name;
    std::string target;
    const char* message;
};

// Memory that runs out halfway is no bare "std::bad_alloc": the message
// names the file, which stays as it was.
TEST_F(WriterTest, MemoryRunningOutNamesTheFile)
{
    Load({"A\n1\n"});
    const std::string target = folder.Write("result.txt", "old\r\n");
    try {
        // The callback throws bad_alloc on its first call; WriteResult must turn that into
        // EOutOfMemory naming the target.
        quorbel::WriteResult(table, target, [](std::uint64_t, std::uint64_t) -> bool { throw std::bad_alloc(); });
        FAIL() << "the save went on";
    } catch (const quorbel::EOutOfMemory& error) {
        EXPECT_EQ(std::string(error.what()), "Memory ran out while writing file " + target);
    }
    EXPECT_EQ(TTempFolder::Read(target), "old\r\n");
}

TEST_F(WriterTest, UnwritableTargetsGiveTheInOutMessages)
{
    const TTargetError cases[] = {
        {"folder", folder.Folder().string(), "Dateizugriff verweigert"},
        {"missing folder", folder.Path("nowhere/result.txt"), "Datei nicht gefunden"},
        {"file as folder", folder.Write("plain", "x") + "/result.txt", "Ungültiger Dateiname"},
        {"name too long", folder.Path(std::string(300, 'n')), "Ungültiger Dateiname"},
    };
    for (const TTargetError& c : cases) {
        try {
            quorbel::WriteResult(table, c.target);
            ADD_FAILURE() << c.name << " was written";
        } catch (const quorbel::EInOutError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.name;
        }
    }
    // Only the file plain remains, so no failed attempt created anything.
    EXPECT_EQ(folder.EntryCount(), 1u);
}

// The last parameter: temporary files have names, as where the file system
// has no unnamed ones.
class WriterFaults : public WriterTest,
                     public testing::WithParamInterface<std::tuple<TFailingCalls::TCall, int, bool>> {};

TEST_P(WriterFaults, LeaveTheOldFileAndNoTemporaryFile)
{
    const auto [call, errorNumber, named] = GetParam();
    std::string big;
    for (int i = 0; i < 100000; ++i)
        big += std::to_string(i) + "\t" + std::to_string(i * 7) + "\n";
    Load({"A\tB\n" + big});
    // The expected bytes are taken before any fault, for the retry at the end.
    const std::string expected = Saved();
    const std::string old = "the old result\r\n";
    const std::string target = folder.Write("old.txt", old);
    {
        // The chosen call fails with errorNumber while failing is in scope; noUnnamedFiles, when
        // engaged, forces named temporary files.
        const TFailingCalls failing(call, errorNumber);
        std::optional<TNoUnnamedFiles> noUnnamedFiles;
        if (named)
            noUnnamedFiles.emplace();
        try {
            quorbel::WriteResult(table, target);
            FAIL() << "no error";
        } catch (const quorbel::EInOutError& error) {
            EXPECT_EQ(error.what(), TFailingCalls::Message(errorNumber));
            // Report adds the file name, the system's text for the error and the note that the
            // file is unchanged.
            EXPECT_EQ(error.Report(),
                      "File " + target + ": " + TFailingCalls::Message(errorNumber) + " ("
                          + quorbel::SystemErrorText(errorNumber) + "). It is unchanged");
        }
    }
    EXPECT_EQ(TTempFolder::Read(target), old);
    // Three entries: the loaded file, result.txt from Saved and old.txt.
    EXPECT_EQ(folder.EntryCount(), 3u) << "a temporary file was left";
    // With the faults out of scope, the same save succeeds and gives the bytes saved before.
    quorbel::WriteResult(table, target);
    EXPECT_EQ(TTempFolder::Read(target), expected);
}

// Every call with every error, with unnamed and named temporary files; a
// named one is renamed into place, never linked, so its link cannot fail.
std::vector<std::tuple<TFailingCalls::TCall, int, bool>> WriterFaultCases()
{
    using TCall = TFailingCalls::TCall;
    // Six calls times seven errors times two modes, less the seven named Link cases, gives 77
    // cases.
    std::vector<std::tuple<TCall, int, bool>> cases;
    for (const TCall call : {TCall::Open, TCall::Write, TCall::Fsync, TCall::Close, TCall::Rename, TCall::Link}) {
        for (const int errorNumber : {ENOSPC, EACCES, EIO, EISDIR, EROFS, EDQUOT, EXDEV}) {
            for (const bool named : {false, true}) {
                if (!(named && call == TCall::Link))
                    cases.emplace_back(call, errorNumber, named);
            }
        }
    }
    return cases;
}

// Each test name joins the call's name, the error number and, for named temporary files, _named.
INSTANTIATE_TEST_SUITE_P(Faults, WriterFaults, testing::ValuesIn(WriterFaultCases()), [](const auto& info) {
    return TFailingCalls::Name(std::get<0>(info.param)) + "_" + std::to_string(std::get<1>(info.param))
        + (std::get<2>(info.param) ? "_named" : "");
});

// Random tables of random bytes (no tab, CR or LF in a cell), random titles
// with repeats and empty ones: written and read back into an emptied table
// they give the same titles and cells.
TEST_F(WriterTest, RandomTablesSurviveWritingAndReadingBack)
{
    std::mt19937 random(11);
    const auto text = [&random](std::size_t maxLength) {
        // A length from 0 to maxLength, filled with any byte but tab, CR and LF.
        std::string s(random() % (maxLength + 1), ' ');
        for (char& c : s) {
            do
                c = static_cast<char>(random() % 256);
            while (c == '\t' || c == '\r' || c == '\n');
        }
        return s;
    };
    // Titles that repeat only as "a", "A" and "b" are marked into distinct
    // titles, which a file can carry back unchanged.
    const std::string titlePool[] = {"a", "A", "b"};
    for (int round = 0; round < 200; ++round) {
        table.DeleteDataTable();
        std::string file;
        const int width = 1 + static_cast<int>(random() % 6);
        for (int c = 0; c < width; ++c) {
            const std::string title = random() % 3 == 0 ? titlePool[random() % 3] : text(4);
            file += (c ? "\t" : "") + title;
        }
        const int rows = 1 + static_cast<int>(random() % 4);
        for (int r = 0; r < rows; ++r) {
            file += "\n";
            for (int c = 0; c < width; ++c)
                file += (c ? "\t" : "") + text(6);
        }
        // Only a one-column table whose title came out empty starts with a line end; such rounds
        // are skipped.
        if (file[0] == '\n')
            continue;
        SCOPED_TRACE(testing::PrintToString(file));
        Load({file});
        // A last data line left empty is no line at all in this file.
        if (table.RowCount() == 1)
            continue;
        const Grid before = Rows();
        const std::string saved = Saved();
        table.DeleteDataTable();
        Load({saved});
        // ASSERT stops at the first failing round, whose file text SCOPED_TRACE prints.
        ASSERT_EQ(Rows(), before) << "round " << round;
        ASSERT_EQ(Saved(), saved) << "round " << round;
    }
}

}  // namespace
