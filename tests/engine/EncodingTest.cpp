// What a file's first bytes say of it: a file in UTF-16 with its byte-order
// mark is read as its UTF-8, by the window's reader and by the streaming
// merge alike, and fails in both with the file and line where it is not
// UTF-16; a file of only a byte-order mark is an empty file; any other file
// stays bytes.
#include "LoadFiles.h"
#include "MergeOutput.h"
#include "TempFolder.h"
#include "files/Errors.h"
#include "stream/StreamMerge.h"
#include "table/LoadMemory.h"
#include "table/ResultWriter.h"
#include "text/TextFile.h"
#include "text/Utf16.h"
#include "text/Utf8.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// `text` as UTF-16 in either byte order, with a byte-order mark in front.
std::string Utf16(std::u16string_view text, bool bigEndian = false)
{
    std::string bytes = bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    for (const char16_t unit : text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xFF);
        bytes += bigEndian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

// Units of UTF-16 without a mark, for what text cannot hold: a lone surrogate.
std::string Units(std::u16string_view units, bool bigEndian = false) { return Utf16(units, bigEndian).substr(2); }

const std::string kMark = "\xEF\xBB\xBF";

struct TReadCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // as the window reads them
    std::uint64_t errorLine = 0;     // where an ENotUtf16 is raised instead, from 1
    std::string problem = {};
};

std::string NotUtf16(const std::string& file, std::uint64_t line, const std::string& problem)
{
    return quorbel::AboutFile(file,
                              "line " + std::to_string(line) + " is not UTF-16, which the byte-order mark at "
                                  + "its start promises: " + problem);
}

const std::string kOdd = "the file ends in half a character (an odd number of bytes)";

class ReadEncodings : public testing::TestWithParam<TReadCase> {
protected:
    std::string Output(const std::string& name, const std::function<void(quorbel::TOutputBuffer&)>& merge)
    {
        return MergeOutput(folder, name, merge);
    }

    TTempFolder folder;
};

TEST_P(ReadEncodings, AsTheWindowReadsAndAsTheMergeStreams)
{
    const TReadCase& c = GetParam();
    const std::string file = folder.Write("in.txt", c.bytes);
    if (c.errorLine == 0) {
        const auto text = quorbel::TTextFile::Read(file);
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < text->LineCount(); ++i)
            lines.emplace_back(text->Line(i));
        EXPECT_EQ(lines, c.lines);
    } else {
        try {
            quorbel::TTextFile::Read(file);
            ADD_FAILURE() << "read";
        } catch (const quorbel::ENotUtf16& error) {
            EXPECT_EQ(error.what(), NotUtf16(file, c.errorLine, c.problem));
        }
    }
    // Merged with a file in UTF-8, through the table and streaming: the
    // same bytes, or the same error.
    const std::vector<std::string> files{file, folder.Write("utf8.txt", "ID\tx\n9\t8\n")};
    const std::string table = Output("table.out", [&](quorbel::TOutputBuffer& output) {
        quorbel::TMergedTable merged;
        for (const std::string& name : files)
            quorbel::LoadFiles(merged, {name});
        quorbel::WriteTable(merged, output);
    });
    const std::string streamed =
        Output("stream.out", [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge(files, output); });
    EXPECT_EQ(streamed, table);
    if (c.errorLine != 0) {
        EXPECT_EQ(table, "error: " + NotUtf16(file, c.errorLine, c.problem));
    }
}

INSTANTIATE_TEST_SUITE_P(ReadingRules, ReadEncodings,
                         testing::Values(TReadCase{"Utf16LittleEndian",
                                                   Utf16(u"id\tName\r\n1\tCaf\u00E9\r\n2\t\U0001F600\n"),
                                                   {kMark + "id\tName", "1\tCaf\u00E9", "2\t\U0001F600"}},
                                         TReadCase{"Utf16BigEndian",
                                                   Utf16(u"id\tName\r\n1\tCaf\u00E9\r\n2\t\U0001F600\n", true),
                                                   {kMark + "id\tName", "1\tCaf\u00E9", "2\t\U0001F600"}},
                                         TReadCase{"Utf16LineEndsAndNul",
                                                   Utf16(std::u16string(u"a\rb\nc\r\n\r\n\0d", 11)),
                                                   {kMark + "a", "b", "c", "", std::string("\0d", 2)}},
                                         TReadCase{"OddLength", Utf16(u"A\r\n1\r\n2") + "x", {}, 3, kOdd},
                                         TReadCase{"OddLengthOfTheMarkAlone", "\xFF\xFE\x41", {}, 1, kOdd},
                                         TReadCase{"LoneHighSurrogate",
                                                   Utf16(u"A\r\n") + Units(u"\xD83Dx\r\n"),
                                                   {},
                                                   2,
                                                   "the surrogate D83D stands without the low surrogate of its pair"},
                                         TReadCase{"LoneLowSurrogate",
                                                   Utf16(u"A\r1\r", true) + Units(u"\xDE00", true),
                                                   {},
                                                   3,
                                                   "the surrogate DE00 stands without the high surrogate of its pair"},
                                         TReadCase{"HighSurrogateAtTheEnd",
                                                   Utf16(u"A\n1\n") + Units(u"\xD83D"),
                                                   {},
                                                   3,
                                                   "the surrogate D83D stands without the low surrogate of its pair"},
                                         TReadCase{"Utf16MarkOnly", "\xFF\xFE", {kMark}},
                                         TReadCase{"Utf8MarkOnly", kMark, {kMark}},
                                         TReadCase{"Utf16WithoutAMarkStaysBytes",
                                                   Units(u"A\n"),
                                                   {std::string("A\0", 2), std::string(1, '\0')}},
                                         TReadCase{"OneByteOfAMarkStaysBytes",
                                                   "\xFE"
                                                   "A\n1\n",
                                                   {"\xFE"
                                                    "A",
                                                    "1"}}),
                         [](const auto& info) { return info.param.name; });

// What the title line of the merge gets from a file in UTF-16: its titles
// without the mark, the letter case of the last file that fills a column.
TEST(ReadingUtf16, MergesWithFilesInUtf8)
{
    TTempFolder folder;
    const std::vector<std::string> files{
        folder.Write("le.txt", Utf16(u"id\tName\r\n1\tCaf\u00E9\r\n")),
        folder.Write("be.txt", Utf16(u"NAME\r\n\U0001F600\r\n", true)),
        folder.Write("utf8.txt", "ID\tx\n9\t8\n"),
    };
    const int fd = memfd_create("merged", 0);
    {
        quorbel::TOutputBuffer output(fd);
        quorbel::StreamMerge(files, output);
    }
    std::string merged(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    pread(fd, merged.data(), merged.size(), 0);
    close(fd);
    EXPECT_EQ(merged, "ID\tNAME\tx\r\n1\tCaf\u00E9\t\r\n\t\U0001F600\t\r\n9\t\t8\r\n");
}

// Cut anywhere, even within a unit or between the two halves of a pair, the
// pieces decode to what the whole does.
TEST(ReadingUtf16, DecodesPiecesCutAnywhere)
{
    const std::string bytes = Units(u"a\u00E9\u20AC\U0001F600\r\n\U00010348z\r\r\n", true);
    const std::string whole = "a\u00E9\u20AC\U0001F600\r\n\U00010348z\r\r\n";
    for (std::size_t cut = 0; cut <= bytes.size(); ++cut) {
        for (std::size_t second = cut; second <= bytes.size(); ++second) {
            quorbel::TUtf16Decoder decoder(quorbel::TUtf16Order::kBigEndian, "f");
            std::string out(quorbel::TUtf16Decoder::MostOut(bytes.size()) * 3, '\0');
            std::size_t made = decoder.Decode(bytes.data(), cut, out.data());
            made += decoder.Decode(bytes.data() + cut, second - cut, out.data() + made);
            made += decoder.Decode(bytes.data() + second, bytes.size() - second, out.data() + made);
            decoder.Finish();
            EXPECT_EQ(out.substr(0, made), whole) << cut << " " << second;
        }
    }
}

// A file in UTF-16 of a few megabytes, its characters of one, two, three
// and four bytes in UTF-8 falling across every read and piece, merges as
// the same text in UTF-8 does, through the table and streaming.
TEST(ReadingUtf16, MergesAsItsUtf8AcrossReadsAndPieces)
{
    TTempFolder folder;
    std::u16string text = u"\uFEFFA\tB\r\n";
    for (int row = 0; text.size() < (std::size_t{3} << 20) / 2; ++row) {
        text += u"r" + std::u16string(static_cast<std::size_t>(row % 7), u'x') + u"\t\U0001F600\u00E9\u20AC";
        text += row % 3 == 0 ? u"\r\n" : row % 3 == 1 ? u"\n" : u"\r";
    }
    std::string utf8;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00)
            c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
        quorbel::AppendUtf8(utf8, c);
    }
    const std::string second = "b\tC\n1\t2\n";
    const auto merged = [&](const std::vector<std::string>& files, bool streaming) {
        const int fd = memfd_create("merged", 0);
        {
            quorbel::TOutputBuffer output(fd);
            if (streaming) {
                quorbel::StreamMerge(files, output);
            } else {
                quorbel::TMergedTable table;
                for (const std::string& name : files)
                    quorbel::LoadFiles(table, {name});
                quorbel::WriteTable(table, output);
            }
        }
        std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
        pread(fd, bytes.data(), bytes.size(), 0);
        close(fd);
        return bytes;
    };
    const std::vector<std::string> inUtf16{folder.Write("utf16.txt", Utf16(text.substr(1), true)),
                                           folder.Write("second.txt", second)};
    const std::vector<std::string> inUtf8{folder.Write("utf8.txt", utf8), inUtf16[1]};
    const std::string expected = merged(inUtf8, false);
    EXPECT_GT(expected.size(), std::size_t{2} << 20);
    EXPECT_EQ(merged(inUtf16, false), expected);
    EXPECT_EQ(merged(inUtf16, true), expected);
}

// The window's check of free memory counts a file in UTF-16 by its UTF-8,
// here half its size.
TEST(ReadingUtf16, LoadNeedsCountItsUtf8)
{
    TTempFolder folder;
    std::u16string text = u"A\tB\r\n";
    for (int row = 0; row < 100000; ++row)
        text += u"12\t34\r\n";
    const std::string file = folder.Write("utf16.txt", Utf16(text));
    const quorbel::TLoadNeeds needs = quorbel::LoadNeeds({file});
    EXPECT_EQ(needs.bytes, 2 + 2 * text.size());
    EXPECT_GT(needs.memory, needs.bytes / 2);
    EXPECT_LT(needs.memory, needs.bytes * 2 / 3);
}

}  // namespace
