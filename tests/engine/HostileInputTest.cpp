/*
 * Puts the loader and the streaming merge through inputs of extreme size, and through files that
 * change while they are read. Changes are made by swapping the open and read entries of
 * SystemCalls() for captureless lambdas, so each hook class keeps its state in static members and
 * only one instance may be alive at a time. Every hook puts the real calls back when it is
 * destroyed or when the test ends, and later tests depend on that.
 */
#include "TableFixture.h"
#include "files/Errors.h"
#include "files/SystemCalls.h"
#include "stream/StreamMerge.h"
#include "table/ResultWriter.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <optional>

using quorbel::TMergedTable;

namespace {

// One data line holds two cells, of 100 MiB and 100 MiB less one byte. Cell takes the column
// first; column 0 holds the row number, so cell (1, 1) is the first field of the first data row.
TEST_F(TableTest, OneLineOfAHundredMegabytes)
{
    const std::string huge(100u << 20, 'x');
    Load({"A\tB\n" + huge + "\t" + huge.substr(1) + "\n"});
    EXPECT_EQ(table.Cell(1, 1).size(), huge.size());
    EXPECT_EQ(table.Cell(2, 1).size(), huge.size() - 1);
}

TEST_F(TableTest, AMillionEmptyLines)
{
    // Each LF after the title line is an empty row, so there are 1,000,000 of them plus the title
    // row. Column 0 still numbers the last one "1000000".
    Load({"A\n" + std::string(1000000, '\n')});
    EXPECT_EQ(table.RowCount(), 1000001);
    EXPECT_EQ(table.Cell(0, 1000000), "1000000");
    EXPECT_EQ(table.Cell(1, 1000000), "");
}

TEST_F(TableTest, AHundredThousandDistinctTitles)
{
    std::string titles;
    std::string lowerTitles;
    std::string row;
    for (int i = 0; i < 100000; ++i) {
        titles += "Title" + std::to_string(i) + "\t";
        lowerTitles += "title" + std::to_string(99999 - i) + "\t";
        row += std::to_string(i) + "\t";
    }
    // The second file's titles are the first file's names in lower case and in reverse order, so
    // each one matches a column regardless of case and no column is added: 100,000 plus column 0.
    // Column 100000 (Title99999) takes the second file's spelling "title99999" and that file's
    // first field, "0". Column 1 (Title0) gets "99999" in row 2, since that value sits where
    // "title0" stands in the second file.
    Load({titles + "\n" + row + "\n", lowerTitles + "\n" + row + "\n"});
    EXPECT_EQ(table.ColCount(), 100001);
    EXPECT_EQ(table.Cell(100000, 0), "title99999");
    EXPECT_EQ(table.Cell(100000, 1), "99999");
    EXPECT_EQ(table.Cell(100000, 2), "0");
    EXPECT_EQ(table.Cell(1, 2), "99999");
}

// A sparse file: a title line, a hole of NUL bytes past 2 GiB, a last row.
TEST_F(TableTest, FilesBeyondTwoGigabytes)
{
    // 2^31 + 100 is past what a signed 32-bit offset can hold. Bytes 4 up to the hole are NUL, so
    // row 2 is one cell of hole - 4 NUL bytes, ended by the LF at the hole.
    const std::uint64_t hole = (std::uint64_t{1} << 31) + 100;
    const std::string name = folder.Path("large.txt");
    const int fd = open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ASSERT_EQ(pwrite(fd, "T\tU\n", 4, 0), 4);
    ASSERT_EQ(pwrite(fd, "\nlast\tcell\n", 11, static_cast<off_t>(hole)), 11);
    close(fd);

    quorbel::LoadFiles(table, {name});
    ASSERT_EQ(table.RowCount(), 3);
    EXPECT_EQ(table.Cell(1, 2), "last");
    EXPECT_EQ(table.Cell(2, 2), "cell");

    // Title line "T\tU\r\n" is 5 bytes, row 2 is its NUL cell plus "\t\r\n", and row 3 is
    // "last\tcell\r\n", 11 bytes. Column 0 is not written.
    const std::uint64_t expectedSize = 5 + (hole - 4) + 3 + 11;
    const auto expectOutput = [&](const std::string& name, const auto& write) {
        const int out = open(folder.Path(name).c_str(), O_RDWR | O_CREAT | O_TRUNC, 0600);
        {
            quorbel::TOutputBuffer output(out);
            write(output);
        }
        EXPECT_EQ(lseek(out, 0, SEEK_END), static_cast<off_t>(expectedSize)) << name;
        char tail[14] = {};
        pread(out, tail, sizeof tail, static_cast<off_t>(expectedSize - sizeof tail));
        EXPECT_EQ(std::string(tail, sizeof tail), "\t\r\nlast\tcell\r\n") << name;
        close(out);
        std::filesystem::remove(folder.Path(name));
    };
    expectOutput("written.txt", [&](quorbel::TOutputBuffer& output) { quorbel::WriteTable(table, output); });
    // The table is emptied first, so the streamed output can come only from the file.
    table.DeleteDataTable();
    expectOutput("streamed.txt", [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge({name}, output); });
}

// Changes a file at the moment it is first read, as another program might.
class TChangeOnRead {
public:
    // On the first read by anyone, the file is truncated and rewritten under the same path, and
    // then the real read runs on the descriptor already open. That read therefore returns the new
    // bytes.
    TChangeOnRead(std::string file, std::string newContent)
    {
        file_ = std::move(file);
        newContent_ = std::move(newContent);
        changed_ = false;
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            if (!changed_) {
                changed_ = true;
                std::ofstream(file_, std::ios::binary | std::ios::trunc) << newContent_;
            }
            return quorbel::RealSystemCalls().read(fd, buffer, size);
        };
    }
    ~TChangeOnRead() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }

private:
    static inline std::string file_;
    static inline std::string newContent_;
    static inline bool changed_;
};

// A file that grew is read as it now is; one that ends short of its size at
// opening was cut while read, and is refused, the table left as it was.
TEST_F(TableTest, FilesThatChangeWhileReadAreReadAsTheyNowAreUnlessCut)
{
    // The first change adds a row, which is loaded and numbered 3. The second leaves the file
    // shorter than its size at opening, which must fail and leave only the title row.
    const std::pair<std::string, std::optional<std::vector<std::vector<std::string>>>> cases[] = {
        {"A\tB\n1\t2\n3\t4\nmore\trows\n", {{{"", "A", "B"}, {"1", "1", "2"}, {"2", "3", "4"}, {"3", "more", "rows"}}}},
        {"A\tB\n1", std::nullopt},
    };
    for (const auto& [changed, rows] : cases) {
        table.DeleteDataTable();
        const std::string name = folder.Write("changing.txt", "A\tB\n1\t2\n3\t4\n");
        const TChangeOnRead change(name, changed);
        if (rows) {
            quorbel::LoadFiles(table, {name});
            EXPECT_EQ(Rows(), *rows);
            continue;
        }
        try {
            quorbel::LoadFiles(table, {name});
            ADD_FAILURE() << "loaded";
        } catch (const quorbel::EFileChanged& error) {
            EXPECT_EQ(error.what(), "File " + name + " changed while it was read");
        }
        EXPECT_EQ(table.RowCount(), 1);
    }
}

// Changes a file when it is opened for the second time, or when that
// opening first reads it: between the streaming merge's reading of the title
// lines and its copying of the rows, or while it copies them.
class TChangeOnSecondOpening {
public:
    // Openings are counted only for this path. On the second one the file is changed before it is
    // opened, or, with atFirstRead, its descriptor is recorded so that the first read on it
    // triggers the change.
    TChangeOnSecondOpening(std::string file, std::function<void(const std::string&)> change, bool atFirstRead)
    {
        file_ = std::move(file);
        change_ = std::move(change);
        atFirstRead_ = atFirstRead;
        opens_ = 0;
        watched_ = -1;
        quorbel::SystemCalls().open = [](const char* path, int flags, mode_t mode) {
            const bool second = path == file_ && ++opens_ == 2;
            if (second && !atFirstRead_)
                change_(file_);
            const int fd = quorbel::RealSystemCalls().open(path, flags, mode);
            if (second && atFirstRead_)
                watched_ = fd;
            return fd;
        };
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            // watched_ is cleared before the change, so the change runs only once.
            if (fd == watched_) {
                watched_ = -1;
                change_(file_);
            }
            return quorbel::RealSystemCalls().read(fd, buffer, size);
        };
    }
    ~TChangeOnSecondOpening() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }

private:
    static inline std::string file_;
    static inline std::function<void(const std::string&)> change_;
    static inline bool atFirstRead_;
    static inline int opens_;
    static inline int watched_;
};

void Rewrite(const std::string& file, const std::string& content)
{
    std::ofstream(file, std::ios::binary | std::ios::trunc) << content;
}

// Rows that the file no longer has, or that it did not have when its
// titles were read, never reach the output, which stays as it was.
TEST_F(TableTest, StreamingRefusesFilesThatChangeWhileItReadsThem)
{
    const std::string original = "A\tB\n1\t2\n3\t4\n";
    // A new file with the same bytes is renamed over the old one, so the path now names a
    // different file. The expected refusal shows that the check does not compare content alone.
    const std::function<void(const std::string&)> replaceBySameBytes = [&](const std::string& file) {
        Rewrite(file + ".new", original);
        std::filesystem::rename(file + ".new", file);
    };
    struct TCase {
        const char* name;
        bool whileRead;
        std::function<void(const std::string&)> change;
    };
    const TCase cases[] = {
        {"other titles", false, [](const std::string& file) { Rewrite(file, "B\tA\n1\t2\n3\t4\n"); }},
        {"titles alone", false, [](const std::string& file) { Rewrite(file, "A\tB\n"); }},
        {"emptied", false, [](const std::string& file) { Rewrite(file, ""); }},
        {"replaced by the same bytes", false, replaceBySameBytes},
        {"truncated while read", true, [](const std::string& file) { std::filesystem::resize_file(file, 6); }},
        {"grown while read", true,
         [](const std::string& file) { std::ofstream(file, std::ios::binary | std::ios::app) << "5\t6\n"; }},
        {"replaced while read", true, replaceBySameBytes},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string name = folder.Write("changing.txt", original);
        const std::string out = folder.Write("out.txt", "the old result");
        try {
            // The hook lives inside the try block, so the real calls are back before the output is
            // checked.
            const TChangeOnSecondOpening change(name, c.change, c.whileRead);
            quorbel::TOutputFile file(out);
            file.Write([&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge({name}, output); });
            ADD_FAILURE() << "accepted";
        } catch (const quorbel::EFileChanged& error) {
            EXPECT_EQ(error.what(), "File " + name + " changed while it was read");
        }
        // The merge fails before the output file is replaced, so its earlier bytes stay.
        EXPECT_EQ(TTempFolder::Read(out), "the old result");
    }
}

// Several cores copy the pieces of the files side by side, so a later file
// may fail first; the failure reported is still that of the first file.
TEST_F(TableTest, StreamingReportsTheFirstOfSeveralFilesThatChanged)
{
    // The order in which the pieces fail depends on the threads, so the check is repeated 20
    // times.
    for (int round = 0; round < 20; ++round) {
        std::vector<std::string> names;
        for (const char* name : {"a.txt", "b.txt", "c.txt"})
            names.push_back(folder.Write(name, "A\tB\n1\t2\n"));
        const int fd = open(folder.Path("out").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        quorbel::TOutputBuffer output(fd);
        // Once the title lines are read, the second and third files change.
        static std::atomic<int> opens;
        opens = 0;
        quorbel::SystemCalls().open = [](const char* path, int flags, mode_t mode) {
            // The first three openings read the three title lines. The fourth is the first opening
            // for copying, and by then b.txt and c.txt have swapped titles, yet only b.txt may be
            // reported.
            if (++opens == 4) {
                const std::string folder = std::filesystem::path(path).parent_path().string();
                for (const char* name : {"/b.txt", "/c.txt"})
                    Rewrite(folder + name, "B\tA\n1\t2\n");
            }
            return quorbel::RealSystemCalls().open(path, flags, mode);
        };
        try {
            quorbel::StreamMerge(names, output);
            ADD_FAILURE() << "accepted";
        } catch (const quorbel::EFileChanged& error) {
            EXPECT_EQ(error.what(), "File " + names[1] + " changed while it was read");
        }
        // Put back by hand, since no guard object restores the calls here.
        quorbel::SystemCalls() = quorbel::RealSystemCalls();
        close(fd);
    }
}

}  // namespace
