#include "text/TextFile.h"
#include "TempFolder.h"
#include "files/Errors.h"
#include "files/SystemCalls.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

using quorbel::TTextFile;

namespace {

struct TLineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

std::vector<std::string> LinesOf(std::string_view bytes)
{
    const auto file = TTextFile::FromBytes(bytes);
    std::vector<std::string> lines;
    for (std::size_t i = 0; i < file->LineCount(); ++i)
        lines.emplace_back(file->Line(i));
    return lines;
}

class LineBreaks : public testing::TestWithParam<TLineCase> {};

TEST_P(LineBreaks, CutTheTextIntoLines) { EXPECT_EQ(LinesOf(GetParam().bytes), GetParam().lines); }

INSTANTIATE_TEST_SUITE_P(
    TextRules, LineBreaks,
    testing::Values(
        TLineCase{"Empty", "", {}}, TLineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        TLineCase{"LoneCr", "a\rb\r", {"a", "b"}}, TLineCase{"LoneLf", "a\nb\n", {"a", "b"}},
        TLineCase{"NoFinalBreak", "a\nb", {"a", "b"}}, TLineCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        TLineCase{"CrCrIsTwoBreaks", "a\r\rb", {"a", "", "b"}}, TLineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        TLineCase{"SecondFinalBreakIsALine", "a\r\n\r\n", {"a", ""}}, TLineCase{"OnlyABreak", "\n", {""}},
        TLineCase{"EmptyLinesInside", "a\n\n\nb", {"a", "", "", "b"}}, TLineCase{"NoTrimming", " a \t \n", {" a \t "}},
        TLineCase{"NulIsAnOrdinaryByte", std::string("a\0b\nc\0", 6), {std::string("a\0b", 3), std::string("c\0", 2)}},
        TLineCase{"ByteOrderMarkStays", "\xEF\xBB\xBFT\n", {"\xEF\xBB\xBFT"}}),
    [](const auto& info) { return info.param.name; });

struct TFieldCase {
    const char* line;
    std::vector<std::string> fields;
};

class Fields : public testing::TestWithParam<TFieldCase> {};

TEST_P(Fields, AreCutAtEveryTab)
{
    std::vector<std::string_view> fields;
    quorbel::SplitFields(GetParam().line, fields);
    EXPECT_EQ(std::vector<std::string>(fields.begin(), fields.end()), GetParam().fields);
    for (std::size_t i = 0; i < fields.size() + 2; ++i) {
        const std::string expected = i < fields.size() ? std::string(fields[i]) : std::string();
        EXPECT_EQ(quorbel::FieldOf(GetParam().line, i), expected) << "field " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(TextRules, Fields,
                         testing::Values(TFieldCase{"1\t2", {"1", "2"}}, TFieldCase{"1\t\t3", {"1", "", "3"}},
                                         TFieldCase{"\t", {"", ""}}, TFieldCase{" x ", {" x "}}, TFieldCase{"", {""}}));

}  // namespace

namespace {

// The lines of a text by the rules, cut byte by byte.
std::vector<std::string> ReferenceLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n') {
            line += text[i];
            continue;
        }
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        lines.push_back(std::move(line));
        line.clear();
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Short and long lines, breaks of every kind, runs of breaks: long enough
// that groups of lines are cut with and without every line's start kept.
std::string RandomText(std::mt19937& random)
{
    static const std::string breaks[] = {"\n", "\r", "\r\n", "\n\r", "\r\r"};
    std::string text;
    const int lines = std::uniform_int_distribution<int>(0, 300)(random);
    for (int i = 0; i < lines; ++i) {
        const int kind = std::uniform_int_distribution<int>(0, 9)(random);
        const std::size_t length = kind == 0 ? std::uniform_int_distribution<std::size_t>(2000, 20000)(random)
                                             : std::uniform_int_distribution<std::size_t>(0, 6)(random);
        for (std::size_t k = 0; k < length; ++k)
            text += "ab\t\0"[std::uniform_int_distribution<int>(0, 3)(random)];
        text += breaks[std::uniform_int_distribution<int>(0, 4)(random)];
    }
    if (std::uniform_int_distribution<int>(0, 1)(random))
        text += "tail";
    return text;
}

// Hands out a file's bytes a few at a time, the way a slow disk or a pipe
// would, so that line breaks are split across reads anywhere.
class TReadsInPieces {
public:
    explicit TReadsInPieces(unsigned seed)
    {
        random_.seed(seed);
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            const std::size_t piece = std::uniform_int_distribution<std::size_t>(1, 40)(random_);
            return quorbel::RealSystemCalls().read(fd, buffer, std::min(size, piece));
        };
    }
    ~TReadsInPieces() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TReadsInPieces(const TReadsInPieces&) = delete;
    TReadsInPieces& operator=(const TReadsInPieces&) = delete;

private:
    static inline std::mt19937 random_;
};

TEST(TextFile, FindsEveryLineWhateverPiecesTheBytesArriveIn)
{
    TTempFolder folder;
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        const std::string text = RandomText(random);
        const std::vector<std::string> expected = ReferenceLines(text);
        const std::string name = folder.Write("text.txt", text);
        const TReadsInPieces pieces(static_cast<unsigned>(round));
        const auto file = TTextFile::Read(name);
        ASSERT_EQ(file->LineCount(), expected.size()) << "round " << round;
        // Each line on its own, and all of them one after another.
        std::uint64_t start = expected.empty() ? 0 : file->LineStart(0);
        for (std::size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(file->Line(i), expected[i]) << "round " << round << ", line " << i;
            ASSERT_EQ(file->LineAt(start), expected[i]) << "round " << round << ", line " << i;
            start = file->NextLineStart(start);
        }
    }
}

// Lines read out of their order, from the line index alone and then with
// every start found: the same bytes either way, in groups that keep their
// starts and groups whose lines lie far apart within them.
TEST(TextFile, FindsTheSameLinesOnceEveryStartIsFound)
{
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        const std::string text = RandomText(random);
        const std::vector<std::string> expected = ReferenceLines(text);
        const auto file = TTextFile::FromBytes(text);
        std::vector<std::size_t> shuffled(expected.size());
        std::iota(shuffled.begin(), shuffled.end(), 0);
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        for (const bool everyStart : {false, true}) {
            if (everyStart)
                file->IndexEveryLine();
            for (const std::size_t i : shuffled)
                ASSERT_EQ(file->Line(i), expected[i]) << "round " << round << ", line " << i << ", " << everyStart;
        }
    }
}

TEST(TextFile, StopsReadingWhenTheProgressSaysSo)
{
    TTempFolder folder;
    const std::string name = folder.Write("long.txt", std::string(3u << 20, 'x'));
    std::vector<std::uint64_t> seen;
    const auto stopAfterTwo = [&](std::uint64_t done, std::uint64_t total) {
        EXPECT_EQ(total, 3u << 20);
        seen.push_back(done);
        return seen.size() < 2;
    };
    EXPECT_THROW(TTextFile::Read(name, stopAfterTwo), quorbel::ELoadStopped);
    EXPECT_EQ(seen, (std::vector<std::uint64_t>{1u << 20, 2u << 20}));
}

}  // namespace

namespace {

// Files of more than 1 MiB are read 1 MiB at a time, and the progress is
// told after each piece: there the file changes under the reading.
std::shared_ptr<const TTextFile> ReadChangingAfterTheFirstMebibyte(const std::string& name,
                                                                   const std::function<void()>& change)
{
    bool changed = false;
    return TTextFile::Read(name, [&](std::uint64_t, std::uint64_t) {
        if (!std::exchange(changed, true))
            change();
        return true;
    });
}

// Cut while read, a file would give a version of it that never was whole;
// it is refused whether it ends behind, at or before what was read.
TEST(TextFile, RefusesAFileCutWhileItIsRead)
{
    TTempFolder folder;
    for (const std::uintmax_t cutTo :
         {std::uintmax_t{3} << 19, std::uintmax_t{1} << 20, std::uintmax_t{1} << 19, std::uintmax_t{0}}) {
        SCOPED_TRACE("cut to " + std::to_string(cutTo));
        const std::string name = folder.Write("cut.txt", std::string(3u << 20, 'x'));
        try {
            ReadChangingAfterTheFirstMebibyte(name, [&] { std::filesystem::resize_file(name, cutTo); });
            ADD_FAILURE() << "read";
        } catch (const quorbel::EFileChanged& error) {
            EXPECT_EQ(error.what(), "File " + name + " changed while it was read");
        }
    }
}

TEST(TextFile, ReadsAFileThatGrowsWhileItIsReadToItsNewEnd)
{
    TTempFolder folder;
    const std::string name = folder.Write("growing.txt", std::string(3u << 20, 'x'));
    const auto file = ReadChangingAfterTheFirstMebibyte(
        name, [&] { std::ofstream(name, std::ios::binary | std::ios::app) << "\nthe end"; });
    ASSERT_EQ(file->LineCount(), 2u);
    EXPECT_EQ(file->Line(0), std::string(3u << 20, 'x'));
    EXPECT_EQ(file->Line(1), "the end");
}

}  // namespace
