/*
 * Checks that gzip, zstd, xz and bzip2 input is read as the text it holds, in a parameterized test
 * over kReadCases. Each case's bytes go to in.txt and are read three ways: whole by TTextFile,
 * line by line by TLineReader, and merged by StreamMerge through MergeOutput. A damaged case must
 * make each way fail with a message starting with AboutFile's text. Any other case must give what
 * its plain text, written to plain.txt, gives.
 */
#include "CompressedText.h"
#include "MergeOutput.h"
#include "TempFolder.h"
#include "files/Errors.h"
#include "stream/StreamMerge.h"
#include "text/LineReader.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

const std::string kText = "Temp\tSal\r\n12.5\t35.1\n13.0\t35.2\n";

std::string Flipped(std::string bytes, std::size_t fromEnd)
{
    // XOR with 0x40 changes the byte fromEnd places from the end; 8 on gzip data lands in the
    // trailer's checksum, 1 on zstd data in its last checksum byte.
    bytes[bytes.size() - fromEnd] ^= 0x40;
    return bytes;
}

// Drops the last fromEnd bytes, so the stream ends too early.
std::string Cut(std::string bytes, std::size_t fromEnd) { return bytes.substr(0, bytes.size() - fromEnd); }

// Text that does not compress to nothing, so that a byte flipped in the
// middle of it falls into the compressed data itself.
std::string Varied()
{
    std::string text = "A\tB\n";
    // Multiplying by 7919 modulo 1000 scatters the first column, e.g. i = 1 gives 919 and i = 2
    // gives 838.
    for (int i = 0; i < 2000; ++i)
        text += std::to_string(i * 7919 % 1000) + "\t" + std::to_string(i) + "\n";
    return text;
}

struct TReadCase {
    // Becomes the suffix of the test's name, so it must be letters and digits only.
    const char* name;
    std::string bytes;
    // What the file holds as text; or, where `damage` is given, the start of
    // what is wrong, after "File PATH: ".
    std::string text;
    // Empty for a case that must read; otherwise text stays unused.
    std::string damage;
};

std::string Packed(std::string_view text, TFormat format) { return Compressed(text, format); }

// Concatenated gzip members, zstd frames and bzip2 streams must read as one text; the Nearly and
// TitleLike cases only resemble a compressed start and must come through as they are.
const std::vector<TReadCase> kReadCases = {
    {"Gzip", Packed(kText, TFormat::kGzip), kText, ""},
    {"Zstd", Packed(kText, TFormat::kZstd), kText, ""},
    {"Xz", Packed(kText, TFormat::kXz), kText, ""},
    {"Bzip2", Packed(kText, TFormat::kBzip2), kText, ""},
    {"GzipOfTwoMembers", Packed("A\n1\n", TFormat::kGzip) + Packed("2\n", TFormat::kGzip), "A\n1\n2\n", ""},
    {"ZstdOfTwoFrames", Packed("A\n1", TFormat::kZstd) + Packed("\n2\n", TFormat::kZstd), "A\n1\n2\n", ""},
    {"Bzip2OfTwoStreams", Packed("A\n", TFormat::kBzip2) + Packed("1\n", TFormat::kBzip2), "A\n1\n", ""},
    {"LargeGzip", Packed(Varied(), TFormat::kGzip), Varied(), ""},
    {"Utf16InGzip",
     Packed(std::string("\xFF\xFE"
                        "A\0\n\0"
                        "1\0",
                        8),
            TFormat::kGzip),
     std::string("\xFF\xFE"
                 "A\0\n\0"
                 "1\0",
                 8),
     ""},
    {"EmptyGzip", Packed("", TFormat::kGzip), "", ""},
    {"OnlyAByteOrderMarkInZstd", Packed("\xEF\xBB\xBF", TFormat::kZstd), "\xEF\xBB\xBF", ""},
    {"NearlyGzip", "\x1f\x8c\tB\n1\t2\n", "\x1f\x8c\tB\n1\t2\n", ""},
    {"NearlyZstd", "\x28\xb5\x2f\xfe\n1\n", "\x28\xb5\x2f\xfe\n1\n", ""},
    {"TitleLikeBzip2", "BZh9 level\n1\n", "BZh9 level\n1\n", ""},
    {"OnlyTheGzipMagic", "\x1f\x8b", "", "the gzip data is damaged (cut short)"},
    {"GzipCutShort", Cut(Packed(kText, TFormat::kGzip), 5), "", "the gzip data is damaged (cut short)"},
    {"GzipChecksum", Flipped(Packed(kText, TFormat::kGzip), 8), "", "the gzip data is damaged (checksum)"},
    {"GzipFlippedByte", Flipped(Packed(Varied(), TFormat::kGzip), 400), "", "the gzip data is damaged ("},
    {"GzipTrailingGarbage", Packed(kText, TFormat::kGzip) + "garbage\n", "",
     "the gzip data is damaged (trailing garbage)"},
    {"GzipTrailingZeros", Packed(kText, TFormat::kGzip) + std::string(4, '\0'), "",
     "the gzip data is damaged (trailing garbage)"},
    {"ZstdCutShort", Cut(Packed(kText, TFormat::kZstd), 3), "", "the zstd data is damaged (cut short)"},
    {"ZstdChecksum", Flipped(Packed(kText, TFormat::kZstd), 1), "", "the zstd data is damaged (checksum)"},
    {"ZstdTrailingGarbage", Packed(kText, TFormat::kZstd) + "garbage\n", "",
     "the zstd data is damaged (trailing garbage)"},
    {"XzCutShort", Cut(Packed(kText, TFormat::kXz), 7), "", "the xz data is damaged ("},
    {"XzFlippedByte", Flipped(Packed(Varied(), TFormat::kXz), 300), "", "the xz data is damaged ("},
    {"Bzip2CutShort", Cut(Packed(kText, TFormat::kBzip2), 4), "", "the bzip2 data is damaged ("},
    {"Bzip2TrailingGarbage", Packed(kText, TFormat::kBzip2) + "garbage\n", "",
     "the bzip2 data is damaged (trailing garbage)"},
};

class CompressedFiles : public testing::TestWithParam<TReadCase> {
protected:
    // The lines as the window reads them, whole.
    static std::string ReadWhole(const std::string& path)
    {
        const auto file = quorbel::TTextFile::Read(path);
        std::string lines;
        // Every line is rejoined with \n whatever its ending was; both sides of a comparison pass
        // through the same function, so that evens out.
        for (std::size_t i = 0; i < file->LineCount(); ++i)
            lines += std::string(file->Line(i)) + "\n";
        return lines;
    }

    // The lines as the merge reads them, in pieces.
    static std::string ReadInPieces(const std::string& path)
    {
        quorbel::TLineReader reader(path);
        std::string lines;
        for (std::string_view line; reader.NextLine(line);)
            lines += std::string(line) + "\n";
        return lines;
    }

    std::string Merged(const std::string& path)
    {
        // A failed merge comes back as text starting with "error: ".
        return MergeOutput(folder, "merged.out",
                           [&](quorbel::TOutputBuffer& output) { quorbel::StreamMerge({path}, output); });
    }

    TTempFolder folder;
};

// Each reader gives the text the file holds, or fails naming the file and
// what is wrong; a merge of it writes what a merge of its text does.
TEST_P(CompressedFiles, ReadAsTheirText)
{
    const TReadCase& read = GetParam();
    const std::string path = folder.Write("in.txt", read.bytes);
    if (!read.damage.empty()) {
        const std::string expected = quorbel::AboutFile(path, read.damage);
        // Both readers must throw EDamagedData; only the message's start is compared, since the
        // library may add detail, as in the cases ending in "(".
        for (const auto& reader : {&ReadWhole, &ReadInPieces}) {
            try {
                reader(path);
                ADD_FAILURE() << "read without an error";
            } catch (const quorbel::EDamagedData& error) {
                EXPECT_EQ(std::string(error.what()).substr(0, expected.size()), expected);
            }
        }
        // Seven is the length of "error: ", which the merge puts before the same message.
        EXPECT_EQ(Merged(path).substr(0, expected.size() + 7), "error: " + expected);
        return;
    }
    const std::string plain = folder.Write("plain.txt", read.text);
    EXPECT_EQ(ReadWhole(path), ReadWhole(plain));
    EXPECT_EQ(ReadInPieces(path), ReadInPieces(plain));
    std::string merged = Merged(path);
    const std::string expected = Merged(plain);
    // If the merge refuses the text itself, its message names in.txt; that first name, six
    // characters long, becomes plain.txt to match the plain file's failure.
    if (const std::size_t name = merged.find("in.txt"); merged.starts_with("error: ") && name != std::string::npos)
        merged.replace(name, 6, "plain.txt");
    EXPECT_EQ(merged, expected);
}

// Each case's name completes the test's name, as in Reading/CompressedFiles.ReadAsTheirText/Gzip.
INSTANTIATE_TEST_SUITE_P(Reading, CompressedFiles, testing::ValuesIn(kReadCases),
                         [](const auto& info) { return info.param.name; });

}  // namespace
