#include "TextFile.h"

#include <gtest/gtest.h>

#include <string>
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

TEST_P(LineBreaks, CutTheTextIntoLines)
{
    EXPECT_EQ(LinesOf(GetParam().bytes), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    TextRules, LineBreaks,
    testing::Values(
        TLineCase{"Empty", "", {}},
        TLineCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
        TLineCase{"LoneCr", "a\rb\r", {"a", "b"}},
        TLineCase{"LoneLf", "a\nb\n", {"a", "b"}},
        TLineCase{"NoFinalBreak", "a\nb", {"a", "b"}},
        TLineCase{"LfCrIsTwoBreaks", "a\n\rb", {"a", "", "b"}},
        TLineCase{"CrCrIsTwoBreaks", "a\r\rb", {"a", "", "b"}},
        TLineCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
        TLineCase{"SecondFinalBreakIsALine", "a\r\n\r\n", {"a", ""}},
        TLineCase{"OnlyABreak", "\n", {""}},
        TLineCase{"EmptyLinesInside", "a\n\n\nb", {"a", "", "", "b"}},
        TLineCase{"NoTrimming", " a \t \n", {" a \t "}},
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
                                         TFieldCase{"\t", {"", ""}}, TFieldCase{" x ", {" x "}},
                                         TFieldCase{"", {""}}));

}  // namespace
