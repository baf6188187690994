#include "stream/StreamMerge.h"
#include "CompressedText.h"
#include "LiteralMerge.h"
#include "LoadFiles.h"
#include "MergeOutput.h"
#include "TempFolder.h"
#include "files/Errors.h"
#include "files/SystemCalls.h"
#include "stream/RowCopy.h"
#include "table/ResultWriter.h"
#include "titles/GivenColumns.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <optional>
#include <random>
#include <span>
#include <sstream>

namespace {

// The two ways to merge: through the table, as the window loads file after
// file and saves, and streaming, as quorbel-merge does. Both must write the
// same bytes or fail with the same message.
class MergePaths : public testing::Test {
protected:
    std::vector<std::string> Files(const std::vector<std::string>& texts)
    {
        std::vector<std::string> names;
        for (const std::string& text : texts)
            names.push_back(folder.Write("in" + std::to_string(names.size()) + ".txt", text));
        return names;
    }

    std::string Output(const std::string& name, const std::function<void(quorbel::TOutputBuffer&)>& merge)
    {
        return MergeOutput(folder, name, merge);
    }

    std::string ThroughTheTable(const std::vector<std::string>& names)
    {
        return Output("table.out", [&](quorbel::TOutputBuffer& output) {
            quorbel::TMergedTable table;
            for (const std::string& name : names)
                quorbel::LoadFiles(table, {name});
            quorbel::WriteTable(table, output);
        });
    }

    // Through every build of the line copy that this processor runs, which
    // must all agree; gives what the widest wrote.
    std::string Streaming(const std::vector<std::string>& names)
    {
        const std::vector<quorbel::TCopyBuild> builds = quorbel::CopyBuilds();
        std::string widest;
        for (const quorbel::TCopyBuild& build : builds) {
            quorbel::UseCopyBuild(build.copy);
            const std::string bytes =
                Output("stream.out", [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge(names, output); });
            if (&build == &builds.front())
                widest = bytes;
            else
                EXPECT_EQ(bytes, widest) << "the " << build.name << " build differs";
        }
        quorbel::UseCopyBuild(builds.front().copy);
        return widest;
    }

    void ExpectSameBytes(const std::vector<std::string>& texts)
    {
        const std::vector<std::string> names = Files(texts);
        const std::string table = ThroughTheTable(names);
        EXPECT_EQ(Streaming(names), table) << testing::PrintToString(texts);
    }

    void ExpectSourceColumnAdded(const std::vector<std::string>& texts)
    {
        const std::vector<std::string> names = Files(texts);
        std::vector<std::string> rowNames;
        for (const std::string& name : names) {
            const std::string alone = ThroughTheTable({name});
            const auto lines = std::count(alone.begin(), alone.end(), '\n');
            rowNames.insert(rowNames.end(), std::max<std::ptrdiff_t>(lines - 1, 0), name);
        }
        std::string expected;
        std::istringstream table(ThroughTheTable(names));
        std::size_t row = 0;
        for (std::string line; std::getline(table, line); ++row)
            expected += line.substr(0, line.size() - 1) + "\t" + (row == 0 ? "From" : rowNames.at(row - 1)) + "\r\n";
        EXPECT_EQ(Merge("stream.out", names, {}, "From"), expected) << testing::PrintToString(texts);
    }

    // A streaming merge of `names`, with a source column where `sourceTitle`
    // is not empty, into the columns of `columnsFile` where that is not
    // empty, as quorbel-merge puts them together.
    std::string Merge(const std::string& out, const std::vector<std::string>& names, quorbel::TMergeOptions options,
                      const std::string& sourceTitle, const std::string& columnsFile = {})
    {
        return Output(out, [&](quorbel::TOutputBuffer& output) {
            std::optional<quorbel::TGivenColumns> columns;
            if (!columnsFile.empty())
                columns = quorbel::ReadGivenColumns(columnsFile);
            std::optional<quorbel::TSourceColumn> sourceColumn;
            if (!sourceTitle.empty())
                sourceColumn.emplace(columns ? quorbel::TakeSourceColumn(*columns, sourceTitle) : sourceTitle, names);
            options.sourceColumn = sourceColumn ? &*sourceColumn : nullptr;
            options.columns = columns ? &*columns : nullptr;
            quorbel::StreamMerge(names, output, options);
        });
    }

    // The merge in two phases: the title line of the whole list, then the
    // parts that end before each of `cuts` and at the end, each merged into
    // those columns without a title line; or the first error on the way.
    std::string MergedInParts(const std::vector<std::string>& names, std::vector<std::size_t> cuts,
                              const std::string& sourceTitle)
    {
        quorbel::TMergeOptions columnsOnly;
        columnsOnly.rows = false;
        std::string merged = Merge("columns.out", names, columnsOnly, sourceTitle);
        quorbel::TMergeOptions rowsOnly;
        rowsOnly.titleLine = false;
        cuts.push_back(names.size());
        for (std::size_t begin = 0, k = 0; k < cuts.size() && !merged.starts_with("error: "); begin = cuts[k++]) {
            const std::vector<std::string> part(names.begin() + begin, names.begin() + cuts[k]);
            const std::string rows = Merge("part.out", part, rowsOnly, sourceTitle, folder.Path("columns.out"));
            merged = rows.starts_with("error: ") ? rows : merged + rows;
        }
        return merged;
    }

    // Every way to cut the files into parts, with a source column and
    // without, adds up to the merge of the whole.
    void ExpectPartsAddUp(const std::vector<std::string>& texts)
    {
        const std::vector<std::string> names = Files(texts);
        for (const std::string sourceTitle : {"", "From"}) {
            const std::string whole = Merge("whole.out", names, {}, sourceTitle);
            for (unsigned cutMask = 0; cutMask < 1u << (names.size() - 1); ++cutMask) {
                std::vector<std::size_t> cuts;
                for (std::size_t k = 1; k < names.size(); ++k) {
                    if (cutMask & 1u << (k - 1))
                        cuts.push_back(k);
                }
                const std::string parts = MergedInParts(names, cuts, sourceTitle);
                if (parts.find(kUntold) != std::string::npos && !whole.starts_with("error: "))
                    continue;
                EXPECT_EQ(parts, whole) << testing::PrintToString(texts) << " cut before "
                                        << testing::PrintToString(cuts)
                                        << (sourceTitle.empty() ? "" : " with a source column");
            }
        }
    }

    // Two columns of one title, as marking copies can make them, that a
    // part cannot tell apart.
    static constexpr std::string_view kUntold = "which only the files before it could tell apart";
    TTempFolder folder;
};

// Files whose merge tries the rules: line ends, copies, empty titles, long
// and short lines, NUL, non-ASCII titles, a byte-order mark.
const std::vector<std::vector<std::string>> kMerges = {
    {"Temp\tSal\r\n1\t2\r\n", "sal\tO2\n3\t4\n", "TEMP\n5"},
    {"A\n", "a\tB\n1\t2\n", "B\n"},
    {"A\ta\tA\n1\t2\t3\t4\n\n5\n", "a (COPY)\tX (Copy)\tX\tx\n1\t2\t3\t4\n"},
    {"X (Copy)\n0\n", "X (Copy)\tX\tx\n1\n1\t2\t\n1\t2\t\t\n1\t2\t\t4\n\n1\t2\t3"},
    {"\tx\t\t\n1\t2\t3\t4\t5\n", "Empty column 2\n9\n"},
    {"a\n\r\rb\r\n\r\n", "A\r\r\n1\r"},
    {std::string("A\0\tB\n1\0\t\0\n", 11)},
    {"Temp\tTemp \n1\t2\n", "temp \n3\n"},
    {"Température\n1\n", "TEMPÉRATURE\tÄnderung\n2\t3\n", "änderung\n4\n"},
    {"\xEF\xBB\xBFid\tv\n1\t2\n", "id\n3\n"},
    {"\xEF\xBB\xBF\xEF\xBB\xBFid\tv\n1\t2\n"},
    {"x\n1"},
};

TEST_F(MergePaths, WriteTheSameBytes)
{
    for (const auto& texts : kMerges)
        ExpectSameBytes(texts);
}

// The source column adds one last column and changes nothing else: each
// file's rows end in its name, in the order the table holds them, also
// where a row is too long for the output's buffer.
TEST_F(MergePaths, SourceColumnIsOneMoreColumn)
{
    std::vector<std::vector<std::string>> merges = kMerges;
    merges.push_back({"A\tB\n1\n", "b\n" + std::string(std::size_t{1} << 21, 'x') + "\n2\n"});
    for (const auto& texts : merges)
        ExpectSourceColumnAdded(texts);
}

TEST_F(MergePaths, FailTheSameWay)
{
    const std::vector<std::vector<std::string>> cases = {
        {"A\n1\n", ""},
        {"A\n1\n", "\r\n2\n"},
        {"", "A\n1\n"},
    };
    for (const auto& texts : cases)
        ExpectSameBytes(texts);
    const std::vector<std::string> missing{folder.Path("missing.txt")};
    EXPECT_EQ(Streaming(missing), ThroughTheTable(missing));
}

// The parts see only their own files, yet write the whole list's columns
// in its letter case: a later file that respells a column, files without
// rows (alone in a part, they give nothing), no column at all, the first
// title beginning with a byte-order mark, a file in UTF-16.
TEST_F(MergePaths, PartsAddUpToTheWhole)
{
    std::vector<std::vector<std::string>> merges = kMerges;
    merges.push_back({"A\n", "B\n", "c\n"});
    merges.push_back({"x\n1\n", "\xEF\xBB\xBF\xEF\xBB\xBFid\tX\n2\t3\n", "ID\n4\n"});
    merges.push_back({"b\tA\n1\t2\n",
                      std::string("\xFF\xFE"
                                  "a\0\t\0B\0\n\0"
                                  "3\0\t\0"
                                  "4\0\n\0",
                                  18)});
    for (const auto& texts : merges)
        ExpectPartsAddUp(texts);
}

// A title of a file with rows that has no column among the given ones is
// refused, by the title rule that places the others; one of a file without
// rows is not, as the whole merge passes over it.
TEST_F(MergePaths, GivenColumnsRefuseAStrayTitle)
{
    const std::string columns = folder.Write("columns.txt", "A\tB (Copy)\tEmpty column 1\r\n");
    const std::pair<std::string, std::string> cases[] = {
        {"a\tC\n1\t2\n", "C"},
        {"b\tB\tB\n1\n", "b"},
        {"\t\t\n1\n", "Empty column 2"},
    };
    quorbel::TMergeOptions rowsOnly;
    rowsOnly.titleLine = false;
    for (const auto& [text, stray] : cases) {
        const std::vector<std::string> names = Files({text});
        EXPECT_EQ(Merge("part.out", names, rowsOnly, "", columns),
                  "error: File " + names[0] + ": its title \"" + stray + "\" is in none of the columns of " + columns);
    }
    const std::vector<std::string> fitting = Files({"a\tb (COPY)\n", "\tb (COPY)\ta\n1\t2\t3\n"});
    EXPECT_EQ(Merge("part.out", fitting, rowsOnly, "", columns), "3\t2\t1\r\n");
}

// Marked in order, "X (Copy)", "X", "x" become "X (Copy)", "X", "x (Copy)":
// the first file with them makes two columns of one title, and later files
// fill only the second. A part whose first file of that title has both
// cannot know whether it is that first file, and is refused; a part where
// a file of one of them comes first can.
TEST_F(MergePaths, PartsRefuseOnlyColumnsTheyCannotTellApart)
{
    const std::vector<std::string> names =
        Files({"X (Copy)\tX\tx\n0\t1\t2\n", "X\tx\n3\t4\n", "X (Copy)\tX\tx\n5\t6\t7\n"});
    const std::string whole = Merge("whole.out", names, {}, "");
    const auto refusal = [&](const std::string& name) {
        return "error: File " + name + ": its title \"X (Copy)\" matches 2 columns of " + folder.Path("columns.out")
            + ", " + std::string(kUntold);
    };
    EXPECT_EQ(MergedInParts(names, {}, ""), refusal(names[0]));
    EXPECT_EQ(MergedInParts(names, {2}, ""), refusal(names[0]));
    quorbel::TMergeOptions rowsOnly;
    rowsOnly.titleLine = false;
    EXPECT_EQ(Merge("part.out", {names[2]}, rowsOnly, "", folder.Path("columns.out")), refusal(names[2]));
    const std::string laterRows = Merge("part.out", {names[1], names[2]}, rowsOnly, "", folder.Path("columns.out"));
    EXPECT_EQ(TTempFolder::Read(folder.Path("columns.out")) + "0\t1\t2\r\n" + laterRows, whole);
}

// The streaming merge cuts files into pieces of 512 KiB, which the cores
// take in turns; a piece owns the lines that start in it. It reads about 256
// KiB at a time up to its end, the last read 4 KiB past it, and then in
// smaller reads until its last line ends. A line of 256 KiB or more, or one
// that does not fit the output buffer of 1 MiB, is cut on its own.
TEST_F(MergePaths, AgreeAcrossThePieceEdges)
{
    const std::size_t kib = 1024;
    const auto xs = [](std::size_t count) { return std::string(count, 'x'); };
    // Rows of one field whose line end starts `shift` bytes from the end of
    // each of the first pieces, from the middle of it, and from the ends of
    // the reads that reach past it.
    const auto rowsEndingAtEdges = [&](std::string text, long shift, const std::string& lineEnd) {
        for (const std::size_t edge :
             {256 * kib, 260 * kib, 512 * kib, 516 * kib, 768 * kib, 772 * kib, 1024 * kib, 1028 * kib, 1536 * kib}) {
            text += xs(edge + shift - text.size()) + lineEnd;
            text += "1\t2" + lineEnd;
        }
        return text;
    };
    // A first file fixes the table, so that the rows of the second are
    // placed field by field or, in the order of the table, copied whole.
    const std::string first = "A\tB\n1\t2\n";
    for (const long shift : {-2, -1, 0}) {
        for (const char* titles : {"B\tA", "A\tB"}) {
            ExpectSameBytes({first, rowsEndingAtEdges(titles + std::string("\r\n"), shift, "\r\n")});
            ExpectSameBytes({first, rowsEndingAtEdges(titles + std::string("\r"), shift, "\r")});
            ExpectSameBytes({first, rowsEndingAtEdges(titles + std::string("\n"), shift, "\n")});
        }
    }
    // The first read of the second piece, from the byte before it, ends
    // between the CR and the LF of the line that the piece starts in.
    const std::string crLfAtFirstRead =
        "A\tB\r\n" + xs(512 * kib - 100) + "\r\n" + xs(256 * kib + 91) + "\r\n1\t2\r\n" + xs(600 * kib) + "\r\n";
    ExpectSameBytes({first, crLfAtFirstRead});
    // Lines that a piece finishes in one small read or several, lines that
    // span whole pieces, longer than the output buffer, in the rows and in
    // the titles.
    std::string rows;
    for (const std::size_t size : {100 * kib, 300 * kib, 70 * kib, 600 * kib, 1300 * kib, 10 * kib})
        rows += xs(size) + "\t" + xs(size / 7) + "\n1\t2\t3\n";
    ExpectSameBytes({"A\tB\n" + rows, "B\tC\tA\n" + rows});
    ExpectSameBytes({xs(600 * kib + 1) + "\t" + xs(16 * kib) + "\n" + rows});
}

// The copy lists a line's separators a few thousand at a time; a line with
// more fields than that forgets those past the titles, and the lines around
// it go on from where it ends, whatever their line ends.
TEST_F(MergePaths, AgreeOnLinesOfThousandsOfFields)
{
    const auto line = [](std::size_t fields, const std::string& lineEnd) {
        std::string text = "1";
        for (std::size_t k = 1; k < fields; ++k)
            text += "\t" + std::to_string(k % 100);
        return text + lineEnd;
    };
    for (const std::size_t fields : {4090, 4101, 4200, 9000, 20000}) {
        for (const char* lineEnd : {"\n", "\r\n", "\r"}) {
            std::string rows;
            for (int k = 0; k < 3; ++k)
                rows += line(fields, lineEnd) + "4\t5\t6" + lineEnd + line(fields + k, lineEnd);
            ExpectSameBytes({"A\tB\tC\n1\t2\t3\n", "C\tA\tB" + std::string(lineEnd) + rows});
        }
    }
}

// One to four files of random bytes from a few that matter to the rules.
std::vector<std::string> RandomFiles(std::mt19937& random)
{
    const char alphabet[] = {'a', 'A', 'b', '\t', '\t', '\r', '\n', ' ', '\0', '\xC3', '\xA4', '\x84'};
    std::vector<std::string> texts(1 + random() % 4);
    for (std::string& text : texts) {
        text.resize(random() % 40);
        for (char& c : text)
            c = alphabet[random() % sizeof alphabet];
    }
    return texts;
}

TEST_F(MergePaths, AgreeOnRandomFiles)
{
    std::mt19937 random(3);
    for (int round = 0; round < 300; ++round)
        ExpectSameBytes(RandomFiles(random));
}

// Files of a few megabytes, so that the copy meets every edge on the way:
// lines of every length, with fewer fields than titles, more, a tab at their
// end or none at all, fields short and long, every kind of line end, columns
// placed far apart and columns that two titles of a file share.
TEST_F(MergePaths, AgreeOnLargeRandomFiles)
{
    std::mt19937 random(7);
    std::vector<std::string> pool;
    for (int i = 0; i < 40; ++i)
        pool.push_back("c" + std::to_string(i));
    const auto field = [&random] {
        const unsigned kind = random() % 20;
        std::string text(kind < 15 ? random() % 9 : kind < 19 ? 16 + random() % 30 : 100 + random() % 300, 'a');
        for (char& c : text)
            c = static_cast<char>(' ' + random() % 90);
        return text;
    };
    const std::string lineEnds[] = {"\n", "\r\n", "\r"};
    for (int round = 0; round < 3; ++round) {
        std::vector<std::string> texts;
        for (int f = 0; f < 3; ++f) {
            std::vector<std::string> titles = pool;
            std::shuffle(titles.begin(), titles.end(), random);
            // The first file of a round fills columns in order, the others
            // in their own order, a few of them apart or shared.
            titles.resize(f == 0 ? pool.size() : 2 + random() % 20);
            if (f == 0)
                titles = pool;
            if (f == 2)
                titles.insert(titles.end(), {"X (Copy)", "X", "x"});
            std::string text;
            for (const std::string& title : titles)
                text += title + "\t";
            text.back() = '\n';
            const int mixedEnds = random() % 2;
            const std::string& fileEnd = lineEnds[random() % 3];
            while (text.size() < 1500000) {
                const unsigned shape = random() % 20;
                std::size_t fields = titles.size();
                if (shape == 0)
                    fields = 0;
                else if (shape < 3)
                    fields = random() % titles.size();
                else if (shape < 5)
                    fields += 1 + random() % 3;
                std::string line;
                for (std::size_t k = 0; k < fields; ++k)
                    line += (k > 0 ? "\t" : "") + field();
                if (shape == 5)
                    line += "\t";
                text += line + (mixedEnds ? lineEnds[random() % 3] : fileEnd);
            }
            texts.push_back(text);
        }
        ExpectSameBytes(texts);
        ExpectSourceColumnAdded(texts);
        // A fill sends the rows through the copy line by line; an empty one
        // must come to the same bytes, piece edges and all.
        const std::string noFill;
        quorbel::TMergeOptions filled;
        filled.fill = &noFill;
        const std::vector<std::string> names = Files(texts);
        EXPECT_EQ(Merge("filled.out", names, filled, ""), ThroughTheTable(names));
    }
}

// The read fails in a later piece, on whichever core reads it.
TEST_F(MergePaths, AReadThatFailsPartWayGivesTheSystemsReason)
{
    std::string text = "A\tB\n";
    while (text.size() < 3000000)
        text += "12345\t67890\n";
    const std::vector<std::string> names = Files({text});
    // Counted by every core that reads.
    static std::atomic<int> reads;
    reads = 0;
    quorbel::SystemCalls().read = [](int fd, void* bytes, size_t size) -> ssize_t {
        if (++reads == 8) {
            errno = EIO;
            return -1;
        }
        return quorbel::RealSystemCalls().read(fd, bytes, size);
    };
    const std::string result =
        Output("stream.out", [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge(names, output); });
    quorbel::SystemCalls() = quorbel::RealSystemCalls();
    EXPECT_EQ(result, "error: Datei " + names[0] + " kann nicht geöffnet werden. Input/output error");
    EXPECT_GE(reads, 8);
}

// One to three files of up to five titles drawn from `titles`, and up to
// three lines of pieces of fields, which stop short of the titles or run
// past them.
std::vector<std::string> FilesOfTitles(std::mt19937& random, std::span<const char* const> titles)
{
    const char* const fieldPieces[] = {"1", "2", "", "\t", "\t\t"};
    std::vector<std::string> texts(1 + random() % 3);
    for (std::string& text : texts) {
        for (unsigned title = 1 + random() % 5; title > 0; --title)
            text += titles[random() % titles.size()] + std::string(title > 1 ? "\t" : "\n");
        // An empty title line is an error, which other tests cover.
        if (text == "\n")
            text = "Y\n";
        for (unsigned line = random() % 4; line > 0; --line) {
            for (unsigned piece = random() % 6; piece > 0; --piece)
                text += fieldPieces[random() % 5];
            text += "\n";
        }
    }
    return texts;
}

// Titles built to turn equal after " (Copy)" marking, so that two fields of
// one file often land in one column.
std::vector<std::string> FilesOfCopiedTitles(std::mt19937& random)
{
    static const char* const titles[] = {"X", "x", "X (Copy)", "x (copy)", "", "X (Copy) (Copy)", "Y"};
    return FilesOfTitles(random, titles);
}

TEST_F(MergePaths, AgreeWithTheRulesFollowedStepByStep)
{
    std::mt19937 random(11);
    for (int round = 0; round < 400; ++round) {
        const std::vector<std::string> texts = FilesOfCopiedTitles(random);
        const std::vector<std::string> names = Files(texts);
        const std::string expected = TLiteralMerge().Merge(texts);
        ASSERT_EQ(ThroughTheTable(names), expected) << testing::PrintToString(texts);
        ASSERT_EQ(Streaming(names), expected) << testing::PrintToString(texts);
    }
}

// Each file compressed at random, or not, under its own name.
std::vector<std::string> CompressedAtRandom(const std::vector<std::string>& texts, std::mt19937& random)
{
    std::vector<std::string> files;
    for (const std::string& text : texts) {
        const unsigned format = random() % 5;
        files.push_back(format == 4 ? text : Compressed(text, static_cast<TFormat>(format)));
    }
    return files;
}

TEST_F(MergePaths, CompressedFilesFollowTheRules)
{
    std::mt19937 random(13);
    for (int round = 0; round < 150; ++round) {
        const std::vector<std::string> texts = FilesOfCopiedTitles(random);
        const std::vector<std::string> names = Files(CompressedAtRandom(texts, random));
        const std::string expected = TLiteralMerge().Merge(texts);
        ASSERT_EQ(ThroughTheTable(names), expected) << testing::PrintToString(texts);
        ASSERT_EQ(Streaming(names), expected) << testing::PrintToString(texts);
    }
}

// Compressed files whose rows outgrow a core's buffer: the output of one
// cut while the file before it is waits on disk for its turn, or, where
// $TMPDIR takes no file, the core waits.
TEST_F(MergePaths, CompressedFilesLargerThanABuffer)
{
    std::mt19937 random(19);
    std::vector<std::string> files;
    for (int f = 0; f < 4; ++f) {
        std::string text = f % 2 ? "X\tY\n" : "Y\tX\n";
        while (text.size() < 1500000)
            text += std::to_string(random()) + "\t" + std::to_string(random() % 1000) + "\n";
        files.push_back(Compressed(text, f % 2 ? TFormat::kGzip : TFormat::kZstd));
    }
    const std::vector<std::string> names = Files(files);
    const std::string expected = ThroughTheTable(names);
    EXPECT_EQ(Streaming(names), expected);
    const char* const folderBefore = std::getenv("TMPDIR");
    const std::string kept = folderBefore ? folderBefore : "";
    setenv("TMPDIR", folder.Path("missing").c_str(), 1);
    EXPECT_EQ(Streaming(names), expected);
    if (folderBefore)
        setenv("TMPDIR", kept.c_str(), 1);
    else
        unsetenv("TMPDIR");
}

// Compressed files of megabytes, many of them, so that several cores cut
// them at once and the output of each waits for the file before it.
TEST_F(MergePaths, AgreeOnLargeCompressedFiles)
{
    std::mt19937 random(17);
    for (int round = 0; round < 2; ++round) {
        std::vector<std::string> texts;
        for (int f = 0; f < 6; ++f) {
            std::string text = f % 2 ? "X\tY\n" : "Y\tz\tX\n";
            while (text.size() < 3000000)
                text += std::to_string(random()) + "\t" + std::to_string(random() % 1000) + "\n";
            texts.push_back(text);
        }
        const std::vector<std::string> names = Files(CompressedAtRandom(texts, random));
        const std::string expected = TLiteralMerge().Merge(texts);
        ASSERT_EQ(ThroughTheTable(names), expected);
        ASSERT_EQ(Streaming(names), expected);
    }
}

// Titles that nearly match one another (blanks at either end, a byte-order
// mark, letter case), also within one file. A byte-order mark that begins
// a file is no part of its title: here it never does.
std::vector<std::string> FilesOfNearTitles(std::mt19937& random)
{
    static const char* const titles[] = {"T", "t", "T ", " t", "t\xEF\xBB\xBF", "T\xC2\xA0", "U", "u ", "", "T (Copy)"};
    return FilesOfTitles(random, titles);
}

// Joining near matches, keeping the common columns and filling absent
// cells, each alone and together.
TEST_F(MergePaths, ChangedColumnsFollowTheRulesStepByStep)
{
    std::mt19937 random(13);
    for (int round = 0; round < 300; ++round) {
        const std::vector<std::string> texts = FilesOfNearTitles(random);
        const std::vector<std::string> names = Files(texts);
        const std::string fill = "NA";
        for (unsigned mask = 1; mask < 8; ++mask) {
            TLiteralOptions literal;
            quorbel::TMergeOptions options;
            options.joinNear = literal.joinNear = mask & 1;
            options.commonColumns = literal.commonColumns = mask & 2;
            if (mask & 4) {
                literal.fill = fill;
                options.fill = &fill;
            }
            std::string expected = TLiteralMerge().Merge(texts, literal);
            if (expected.starts_with("\r\n") && !TLiteralMerge().Merge(texts).starts_with("\r\n"))
                expected = "error: No title is in every file: keeping the common columns leaves none";
            ASSERT_EQ(Merge("stream.out", names, options, ""), expected)
                << testing::PrintToString(texts) << " options " << mask;
        }
    }
}

TEST_F(MergePaths, AgreeWhenCutIntoParts)
{
    std::mt19937 random(5);
    for (int round = 0; round < 300; ++round)
        ExpectPartsAddUp(RandomFiles(random));
    for (int round = 0; round < 200; ++round)
        ExpectPartsAddUp(FilesOfCopiedTitles(random));
}

}  // namespace
