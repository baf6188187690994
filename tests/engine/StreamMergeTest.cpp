#include "Errors.h"
#include "LiteralMerge.h"
#include "Reader.h"
#include "ResultWriter.h"
#include "StreamMerge.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <random>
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

    template <typename Merge>
    std::string Output(const std::string& name, Merge merge)
    {
        const std::string path = folder.Path(name);
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        try {
            quorbel::TOutputBuffer output(fd);
            merge(output);
        } catch (const quorbel::EQuorbelError& error) {
            close(fd);
            return std::string("error: ") + error.what();
        }
        close(fd);
        return TTempFolder::Read(path);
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

    std::string Streaming(const std::vector<std::string>& names)
    {
        return Output("stream.out",
                      [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge(names, output); });
    }

    void ExpectSameBytes(const std::vector<std::string>& texts)
    {
        const std::vector<std::string> names = Files(texts);
        const std::string table = ThroughTheTable(names);
        EXPECT_EQ(Streaming(names), table) << testing::PrintToString(texts);
    }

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
    merges.push_back({"A\tB\n1\n", "b\n" + std::string(std::size_t{1} << 18, 'x') + "\n2\n"});
    for (const auto& texts : merges) {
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
        const quorbel::TSourceColumn sourceColumn("From", names);
        const std::string streamed = Output("stream.out", [&](quorbel::TOutputBuffer& output) {
            quorbel::StreamMerge(names, output, {}, &sourceColumn);
        });
        EXPECT_EQ(streamed, expected) << testing::PrintToString(texts);
    }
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

TEST_F(MergePaths, AgreeAcrossTheReadersBufferEdges)
{
    const std::size_t buffer = std::size_t{4} << 20;
    const auto xs = [](std::size_t count) { return std::string(count, 'x'); };
    // A CR as the last byte of the first piece read, then LF or CR.
    ExpectSameBytes({"A\tB\r\n" + xs(buffer - 6) + "\r\n1\t2\r\n"});
    ExpectSameBytes({"A\tB\r" + xs(buffer - 5) + "\r\r\n1\t2\r"});
    // Lines longer than the buffer, in the rows and in the titles.
    ExpectSameBytes({"A\tB\n" + xs(2 * buffer) + "\t" + xs(buffer) + "\n3\t4"});
    ExpectSameBytes({xs(buffer + 1) + "\t" + xs(buffer) + "\n1\t2\n"});
}

TEST_F(MergePaths, AgreeOnRandomFiles)
{
    std::mt19937 random(3);
    const char alphabet[] = {'a', 'A', 'b', '\t', '\t', '\r', '\n', ' ', '\0', '\xC3', '\xA4', '\x84'};
    for (int round = 0; round < 300; ++round) {
        std::vector<std::string> texts(1 + random() % 4);
        for (std::string& text : texts) {
            text.resize(random() % 40);
            for (char& c : text)
                c = alphabet[random() % sizeof alphabet];
        }
        ExpectSameBytes(texts);
    }
}

// Titles built to turn equal after " (Copy)" marking, so that two fields of
// one file often land in one column, and lines that stop short of them.
TEST_F(MergePaths, AgreeWithTheRulesFollowedStepByStep)
{
    std::mt19937 random(11);
    const char* const titles[] = {"X", "x", "X (Copy)", "x (copy)", "", "X (Copy) (Copy)", "Y"};
    const char* const fieldPieces[] = {"1", "2", "", "\t", "\t\t"};
    for (int round = 0; round < 400; ++round) {
        std::vector<std::string> texts(1 + random() % 3);
        for (std::string& text : texts) {
            for (unsigned title = 1 + random() % 5; title > 0; --title)
                text += titles[random() % 7] + std::string(title > 1 ? "\t" : "\n");
            // An empty title line is an error, which other tests cover.
            if (text == "\n")
                text = "Y\n";
            for (unsigned line = random() % 4; line > 0; --line) {
                for (unsigned piece = random() % 6; piece > 0; --piece)
                    text += fieldPieces[random() % 5];
                text += "\n";
            }
        }
        const std::vector<std::string> names = Files(texts);
        const std::string expected = TLiteralMerge().Merge(texts);
        ASSERT_EQ(ThroughTheTable(names), expected) << testing::PrintToString(texts);
        ASSERT_EQ(Streaming(names), expected) << testing::PrintToString(texts);
    }
}

}  // namespace
