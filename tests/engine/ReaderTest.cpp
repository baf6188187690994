/*
 * Tests how files are read into the merged table: how titles match columns ignoring case, where
 * new columns go, and how lines, fields, repeated titles, byte order marks and NUL bytes are
 * treated. Further tests cover which errors and limits end a load. LoadFiles reads its list from
 * the last file to the first. A failure therefore keeps the blocks of the files after the failing
 * one in the list, and nothing of it or of those before it.
 */
#include "FailingCalls.h"
#include "FakeMemory.h"
#include "TableFixture.h"
#include "files/Errors.h"
#include "table/ResultWriter.h"

#include <sys/stat.h>

#include <fstream>

using Grid = std::vector<std::vector<std::string>>;
using Titles = std::vector<std::string>;

namespace {

TEST_F(TableTest, TitlesMatchTheRightmostColumnIgnoringCase)
{
    // sal lands in Sal's column and respells it, and O2 is new.
    Load({"Temp\tSal\n1\t2\n", "sal\tO2\n3\t4\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "Temp", "sal", "O2"}, {"1", "1", "2", ""}, {"2", "", "3", "4"}}));

    // After column 1 is retitled o2 there are two matches for O2, and the rightmost, column 3,
    // takes the 5.
    table.SetCell(1, 0, "o2");
    Load({"O2\n5\n"});
    EXPECT_EQ(Row(0), (Titles{"", "o2", "sal", "O2"}));
    EXPECT_EQ(Row(3), (Titles{"3", "", "", "5"}));
}

TEST_F(TableTest, NewColumnsGoRightInFileOrder)
{
    // b matches B and respells it; Z, Y and X follow in the file's order, not sorted.
    Load({"B\n1\n", "Z\tb\tY\tX\n2\t3\t4\t5\n"});
    EXPECT_EQ(Row(0), (Titles{"", "b", "Z", "Y", "X"}));
    EXPECT_EQ(Row(2), (Titles{"2", "3", "2", "4", "5"}));
}

TEST_F(TableTest, LaterFilesMatchTitlesThatEarlierOnesOfTheListIntroduced)
{
    const std::string first = folder.Write("first.txt", "A\tNew\n1\t2\n");
    const std::string second = folder.Write("second.txt", "new\tB\n3\t4\n");
    // second.txt is read first and makes New and B; first.txt then finds New, gives it back its
    // own spelling and adds A.
    quorbel::LoadFiles(table, {first, second});
    EXPECT_EQ(Rows(), (Grid{{"", "New", "B", "A"}, {"1", "3", "4", ""}, {"2", "2", "", "1"}}));
}

TEST_F(TableTest, TitleLineEndingInATabHasNoExtraColumn)
{
    // A trailing tab adds no empty title, so two titles and the labels make three columns.
    Load({"Temp\tSal\t\n1\t2\n"});
    EXPECT_EQ(table.ColCount(), 3);
}

TEST_F(TableTest, EmptyLinesBecomeEmptyRows)
{
    Load({"A\tB\n\n1\t2\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B"}, {"1", "", ""}, {"2", "1", "2"}}));
}

TEST_F(TableTest, DataLinesKeepEmptyFieldsAndDropExtraOnes)
{
    // The 9s past the third title are dropped, and empty fields stay empty cells.
    Load({"A\tB\tC\n1\t2\t\n1\t\t\n\t\t\t9\t9\n"});
    EXPECT_EQ(Rows(), (Grid{{"", "A", "B", "C"}, {"1", "1", "2", ""}, {"2", "1", "", ""}, {"3", "", "", ""}}));
}

TEST_F(TableTest, RepeatedTitlesOfOneFileFillDistinctColumns)
{
    // A title repeated within one file gets " (Copy)" added, once more for each earlier title it
    // still equals ignoring case, so each lands in a column of its own.
    Load({"A\ta\tA\n1\t2\t3\n"});
    EXPECT_EQ(Row(0), (Titles{"", "A", "a (Copy)", "A (Copy) (Copy)"}));
    Load({"X (copy)\tX\tx\n1\t2\t3\n", "X (COPY)\n4\n"});
    EXPECT_EQ(Row(0), (Titles{"", "A", "a (Copy)", "A (Copy) (Copy)", "X (copy)", "X", "X (COPY)"}));
    EXPECT_EQ(Row(2), (Titles{"2", "", "", "", "1", "2", "3"}));
    EXPECT_EQ(Row(3), (Titles{"3", "", "", "", "", "", "4"}));
}

// X (Copy), X, x: the third becomes x (Copy) and lands in the first one's
// column. Each line fills that column with the last of the two fields it
// has, a trailing empty field not counted.
TEST_F(TableTest, TitlesThatTurnEqualShareTheirColumnTheLastFieldTheLineHasWinning)
{
    const struct {
        const char* lines;
        Titles row;
    } cases[] = {
        {"1\t2\t3\n", {"2", "3", "2"}}, {"1\n", {"2", "1", ""}},         {"1\t2\t\n", {"2", "1", "2"}},
        {"1\t2\t\t\n", {"2", "", "2"}}, {"1\t2\t\t4\n", {"2", "", "2"}}, {"\n", {"2", "", ""}},
    };
    for (const auto& each : cases) {
        // Each case starts from an empty table, so the first block's row is 1 and the checked row
        // is 2.
        table.DeleteDataTable();
        Load({"X (Copy)\n0\n", std::string("X (Copy)\tX\tx\n") + each.lines});
        EXPECT_EQ(Row(0), (Titles{"", "x (Copy)", "X"})) << each.lines;
        EXPECT_EQ(Row(2), each.row) << each.lines;
    }
}

TEST_F(TableTest, AByteOrderMarkIsNoPartOfTheFirstTitle)
{
    // One leading mark is dropped from each file, so ID matches id; the third file's title keeps
    // its second mark and is a new column.
    Load({"id\tv\n1\t2\n", "\xEF\xBB\xBFID\n3\n", "\xEF\xBB\xBF\xEF\xBB\xBFv\n4\n"});
    EXPECT_EQ(Rows(),
              (Grid{{"", "ID", "v", "\xEF\xBB\xBFv"}, {"1", "1", "2", ""}, {"2", "3", "", ""}, {"3", "", "", "4"}}));
}

// A first title that itself opens with the mark keeps it when the result
// is read again: the writer puts one more mark in front.
TEST_F(TableTest, AFirstTitleOpeningWithAByteOrderMarkComesBackWhole)
{
    Load({"\xEF\xBB\xBF\xEF\xBB\xBFv\tw\n4\t5\n"});
    const std::string written = folder.Path("written.txt");
    quorbel::WriteResult(table, written);
    // The written file opens with both marks, so reading it back drops only one.
    EXPECT_EQ(TTempFolder::Read(written), "\xEF\xBB\xBF\xEF\xBB\xBFv\tw\r\n4\t5\r\n");
    quorbel::TMergedTable readBack;
    quorbel::LoadFiles(readBack, {written});
    EXPECT_EQ(readBack.Cell(1, 0), "\xEF\xBB\xBFv");
}

TEST_F(TableTest, NulBytesAreKeptAndEndNothing)
{
    // The length 14 keeps the NUL inside the string; it stays in the field and ends neither the
    // field nor the line.
    Load({std::string("A\tB\n1\0x\t2\n3\t4\n", 14)});
    EXPECT_EQ(table.Cell(1, 1), std::string("1\0x", 3));
    EXPECT_EQ(table.Cell(2, 2), "4");
}

TEST_F(TableTest, FilesOfAListAreReadLastFirst)
{
    const std::string first = folder.Write("first.txt", "A\nfirst\n");
    const std::string second = folder.Write("second.txt", "B\nsecond\n");
    // second.txt, last in the list, is read first, so B is column 1 and its row is labelled 1.
    quorbel::LoadFiles(table, {first, second});
    EXPECT_EQ(Rows(), (Grid{{"", "B", "A"}, {"1", "second", ""}, {"2", "", "first"}}));
}

// A file's contents and the message that loading it must throw; name names the test instance.
struct TErrorCase {
    const char* name;
    const char* text;
    const char* message;
};

class LoadErrors : public TableTest, public testing::WithParamInterface<TErrorCase> {};

TEST_P(LoadErrors, EndTheLoadKeepingWhatWasAppended)
{
    const std::string good = folder.Write("good.txt", "A\n1\n");
    const std::string bad = folder.Write("bad.txt", GetParam().text);
    const std::string never = folder.Write("never.txt", "N\n2\n");
    try {
        // Read last first, good.txt is appended, bad.txt throws, and never.txt is never read.
        quorbel::LoadFiles(table, {never, bad, good});
        FAIL() << "no error";
    } catch (const quorbel::EQuorbelError& error) {
        EXPECT_STREQ(error.what(), GetParam().message);
    }
    EXPECT_EQ(Rows(), (Grid{{"", "A"}, {"1", "1"}}));
}

// An empty file, an empty title line and a title line of only a byte order mark each fail with the
// message given.
INSTANTIATE_TEST_SUITE_P(Reader, LoadErrors,
                         testing::Values(TErrorCase{"EmptyFile", "", "Listenindex überschreitet das Maximum (0)"},
                                         TErrorCase{"EmptyTitleLine", "\r\n1\t2\r\n",
                                                    "Listenindex überschreitet das Maximum (-1)"},
                                         TErrorCase{"TitleLineOfAByteOrderMark", "\xEF\xBB\xBF\r\n1\r\n",
                                                    "Listenindex überschreitet das Maximum (-1)"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(TableTest, FilesThatCannotBeOpenedNameTheirAbsolutePath)
{
    const std::string cwd = std::filesystem::current_path().string();
    // The temp folder becomes the current directory, so relative names resolve there; the old one
    // is restored before the final check.
    std::filesystem::current_path(folder.Folder());
    const std::string fifo = folder.Path("fifo");
    mkfifo(fifo.c_str(), 0600);
    struct TCase {
        std::string name;
        std::string message;
    };
    // Messages name the absolute path with ./ and .. resolved, and a directory, a FIFO and a
    // character device are refused with the reasons shown.
    const TCase cases[] = {
        {"missing.txt",
         "Datei " + folder.Path("missing.txt") + " kann nicht geöffnet werden. No such file or directory"},
        {"./sub/../missing.txt",
         "Datei " + folder.Path("missing.txt") + " kann nicht geöffnet werden. No such file or directory"},
        {folder.Folder().string(), "Datei " + folder.Folder().string() + " kann nicht geöffnet werden. Is a directory"},
        {fifo, "Datei " + fifo + " kann nicht geöffnet werden. Invalid argument"},
        {"/dev/zero", "Datei /dev/zero kann nicht geöffnet werden. Invalid argument"},
    };
    for (const TCase& c : cases) {
        try {
            quorbel::LoadFiles(table, {c.name});
            ADD_FAILURE() << c.name << " was read";
        } catch (const quorbel::EFOpenError& error) {
            EXPECT_EQ(error.what(), c.message);
        }
    }
    std::filesystem::current_path(cwd);
    EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(TableTest, FailedOpenOrReadGivesTheSystemsReason)
{
    const std::string file = folder.Write("locked.txt", "A\n1\n");
    const std::pair<TFailingCalls::TCall, const char*> cases[] = {
        {TFailingCalls::TCall::Open, "Permission denied"},
        {TFailingCalls::TCall::Read, "Input/output error"},
    };
    for (const auto& [call, reason] : cases) {
        // The object makes the chosen call fail with the given errno while it lives; a failed read
        // is also reported as a failure to open, with the system's text for the errno.
        const TFailingCalls failing(call, call == TFailingCalls::TCall::Open ? EACCES : EIO);
        try {
            quorbel::LoadFiles(table, {file});
            ADD_FAILURE() << "read";
        } catch (const quorbel::EFOpenError& error) {
            EXPECT_EQ(error.what(), "Datei " + file + " kann nicht geöffnet werden. " + reason);
        }
    }
    EXPECT_EQ(table.RowCount(), 1);
}

TEST_F(TableTest, ReaderFillsTheBlockInTableColumnPositions)
{
    Load({"A\tB\tC\n1\t2\t3\n"});
    quorbel::T2dVariantArrayString block;
    // Block index k stands for table column k + 1: a goes to 0 for A, nothing to 1 for B, c to 2
    // for C and New to 3, past the table's columns. The empty line is a second row of empty cells.
    quorbel::GetFileOfList(table, folder.Write("x.txt", "c\tNew\ta\n7\t8\t9\n\n"), block, 1, 2);
    EXPECT_EQ(block.ColNames, (Titles{"a", "", "c", "New"}));
    ASSERT_EQ(block.Values.RowCount(), 2u);
    ASSERT_EQ(block.Values.Width(), 4u);
    EXPECT_EQ(block.Values.Cell(0, 0), "9");
    EXPECT_EQ(block.Values.Cell(0, 1), "");
    EXPECT_EQ(block.Values.Cell(0, 2), "7");
    EXPECT_EQ(block.Values.Cell(0, 3), "8");
    EXPECT_EQ(block.Values.Cell(1, 3), "");
    // Filling the block does not widen the table: the column count stays 4.
    EXPECT_EQ(table.ColCount(), 4);
}

// Files are read last first: the second of three is the one being read.
TEST_F(TableTest, AStoppedLoadKeepsTheFilesBeforeAndAddsNothingOfTheOneBeingRead)
{
    const std::string appended = folder.Write("appended.txt", "A\n1\n");
    const std::string stopped = folder.Write("stopped.txt", "B\n" + std::string(3u << 20, '2') + "\n");
    const std::string never = folder.Write("never.txt", "C\n3\n");
    quorbel::TLoadObserver observer;
    std::vector<std::size_t> filesSeen;
    // reading gets the file index and the file count and returns whether to go on; the last index
    // seen is 2, so no file is started after the stop.
    observer.reading = [&](std::size_t file, std::size_t files, std::uint64_t, std::uint64_t) {
        EXPECT_EQ(files, 3u);
        filesSeen.push_back(file);
        return file < 2;
    };
    quorbel::LoadFiles(table, {never, stopped, appended}, observer);
    EXPECT_EQ(Rows(), (Grid{{"", "A"}, {"1", "1"}}));
    EXPECT_EQ(filesSeen.back(), 2u);
}

TEST_F(TableTest, ALoadNeedingMoreMemoryThanIsFreeIsRefusedBeforeItBegins)
{
    const std::string small = folder.Write("small.txt", "A\n1\n");
    const std::string large = folder.Write("large.txt", "");
    std::filesystem::resize_file(large, 150'000'000);
    // With 100 MB reported free, the 150 MB file is refused before any reading, so even small.txt,
    // read first, is not appended.
    const TAvailableMemoryOf available(100'000'000);
    try {
        quorbel::LoadFiles(table, {large, small});
        ADD_FAILURE() << "loaded";
    } catch (const quorbel::ENotEnoughMemory& error) {
        EXPECT_STREQ(error.what(), "Loading these files needs about 150 MB of memory, but only 100 MB is available");
    }
    EXPECT_EQ(table.RowCount(), 1);
}

// Where the system hands out any amount of address space, nothing fails.
TEST_F(TableTest, MemoryRunningOutWhileAFileIsReadIsToldAsSuch)
{
    std::ifstream overcommit("/proc/sys/vm/overcommit_memory");
    int mode = 0;
    if (overcommit >> mode && mode == 1)
        GTEST_SKIP() << "the system overcommits memory without limit";
    const std::string good = folder.Write("good.txt", "A\n1\n");
    const std::string huge = folder.Write("huge.txt", "");
    // The 8 TiB file passes the memory check against 2 to the 50th bytes, so the failure comes
    // while reading, after good.txt, read first, was appended.
    std::filesystem::resize_file(huge, std::uint64_t{8} << 40);
    const TAvailableMemoryOf available(std::uint64_t{1} << 50);
    try {
        quorbel::LoadFiles(table, {huge, good});
        ADD_FAILURE() << "read";
    } catch (const quorbel::EOutOfMemory& error) {
        EXPECT_EQ(error.what(), "Memory ran out while reading file " + huge);
    }
    EXPECT_EQ(Rows(), (Grid{{"", "A"}, {"1", "1"}}));
}

// The table holds its own copy of what it loaded.
TEST_F(TableTest, CellsStayAsLoadedWhenTheFileChangesOrShrinksOnDiskAfterwards)
{
    std::string text = "A\tB\n";
    // 100000 rows; rewriting and then truncating the file afterwards must leave every cell as it
    // was loaded.
    for (int i = 0; i < 100000; ++i)
        text += std::to_string(i) + "\tfield " + std::to_string(i) + "\n";
    const std::string name = folder.Write("loaded.txt", text);
    quorbel::LoadFiles(table, {name});
    const Grid before = Rows();
    folder.Write("loaded.txt", "A\tB\nother\tbytes\n");
    std::filesystem::resize_file(name, 0);
    EXPECT_EQ(Rows(), before);
}

}  // namespace
