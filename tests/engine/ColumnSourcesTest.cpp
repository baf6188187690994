#include "CaseFolding.h"
#include "ColumnSources.h"
#include "NearMatches.h"
#include "TempFolder.h"
#include "TitleKey.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quorbel {

void PrintTo(const TNearMatch& match, std::ostream* out)
{
    *out << testing::PrintToString(match.columns) << " by " << match.kinds;
}

void PrintTo(const TColumnSource& source, std::ostream* out) { *out << source.file << ":" << source.spelling; }

}  // namespace quorbel

using namespace quorbel;

namespace {

std::u32string Folded(char32_t c)
{
    char32_t folded[3];
    return std::u32string(folded, FullCaseFolding(c, folded));
}

// Characters from both kinds of run, their ends, the expansions and
// characters without folding.
TEST(FullCaseFolding, FoldsAsUnicodeSays)
{
    const std::pair<char32_t, std::u32string> cases[] = {
        {U'A', U"a"},      {U'Z', U"z"},      {U'a', U"a"},      {U'1', U"1"},       {U'@', U"@"},
        {U'ß', U"ss"},     {U'ẞ', U"ss"},     {U'ﬁ', U"fi"},     {U'İ', U"i\u0307"}, {U'ΐ', U"\u03B9\u0308\u0301"},
        {U'Σ', U"σ"},      {U'ς', U"σ"},      {U'Ā', U"ā"},      {U'ā', U"ā"},       {U'Ŀ', U"ŀ"},
        {U'\u13F8', U"\u13F0"}, {U'\uAB70', U"\u13A0"}, {U'\U0001E921', U"\U0001E943"}, {U'\U0010FFFF', U"\U0010FFFF"},
    };
    for (const auto& [c, folded] : cases)
        EXPECT_EQ(Folded(c), folded) << static_cast<unsigned>(c);
}

// Full folding joins what the title rule keeps apart, and keeps a stray
// byte apart from the character its code page would make of it.
TEST(FoldedTitleKey, JoinsWhatOnlyFullFoldingJoins)
{
    EXPECT_NE(TitleKey("STRASSE"), TitleKey("Straße"));
    EXPECT_EQ(FoldedTitleKey("STRASSE"), FoldedTitleKey("Straße"));
    EXPECT_EQ(FoldedTitleKey("ẞ"), FoldedTitleKey("ss"));
    EXPECT_EQ(FoldedTitleKey("caf\xE9"), FoldedTitleKey("CAF\xC9"));
    EXPECT_NE(FoldedTitleKey("caf\xE9"), FoldedTitleKey("café"));
    EXPECT_NE(FoldedTitleKey("\xFF"), FoldedTitleKey("\xC3\xBF"));
}

struct TNearCase {
    std::vector<std::string> titles;
    std::vector<TNearMatch> matches;
};

TEST(NearMatches, GroupsTitlesTheRuleKeepsApart)
{
    const std::string bom = "\xEF\xBB\xBF";
    const TNearCase cases[] = {
        {{"Sal", "Temp", "Sal ", " sal"}, {{{0, 2, 3}, kBlanksAtEitherEnd}}},
        {{"Temp\xC2\xA0", "Temp"}, {{{0, 1}, kBlanksAtEitherEnd}}},
        {{"STRASSE", "Straße", "Strasse"}, {{{0, 1, 2}, kFullCaseFolding}}},
        {{"ẞ", "ß"}, {{{0, 1}, kFullCaseFolding}}},
        {{bom + "id", "ID", "i" + bom + "d"}, {{{0, 1, 2}, kByteOrderMark}}},
        {{bom + " id", "Id"}, {{{0, 1}, kBlanksAtEitherEnd | kByteOrderMark}}},
        {{"Maße ", "MASSE"}, {{{0, 1}, kBlanksAtEitherEnd | kFullCaseFolding}}},
        {{"b ", "a", "B", "a "}, {{{0, 2}, kBlanksAtEitherEnd}, {{1, 3}, kBlanksAtEitherEnd}}},
        // One export in UTF-8, another in the code page 1252.
        {{"Stra\xDF" "e", "Straße"}, {{{0, 1}, kEncoding}}},
        {{"\x80 rate", "€ RATE "}, {{{0, 1}, kEncoding | kBlanksAtEitherEnd}}},
        {{"STRA\xDF" "E", "strasse"}, {{{0, 1}, kEncoding | kFullCaseFolding}}},
        // Joined by the rule already, or apart through the marks.
        {{"ΟΔΟΣ", "οδος"}, {}},
        {{"X (Copy)", "x (Copy)"}, {}},
        {{"Temp", "Temperature", "Te mp", "T"}, {}},
        {{"caf\xE9", "CAF\xC9"}, {}},
    };
    for (const TNearCase& c : cases)
        EXPECT_EQ(NearMatches(c.titles), c.matches) << testing::PrintToString(c.titles);
}

// Columns as the merge makes them, each with the files that fill it under
// their own spelling; a file without rows fills none; where two titles of
// one file share a column, the later one's spelling counts.
TEST(ColumnSources, TellWhichFileFillsWhichColumn)
{
    const TTempFolder folder;
    const std::vector<std::string> files = {
        folder.Write("a.txt", "X (Copy)\tSal\n1\t2\n"),
        folder.Write("b.txt", "X (Copy)\tX\tx\tSAL\n1\n"),
        folder.Write("c.txt", "Only titles\tsal\n"),
    };
    const TColumnSources sources = ReadColumnSources(files);
    EXPECT_EQ(sources.titles, (std::vector<std::string>{"x (Copy)", "SAL", "X"}));
    const std::vector<std::vector<TColumnSource>> expected = {
        {{0, "X (Copy)"}, {1, "x (Copy)"}},
        {{0, "Sal"}, {1, "SAL"}},
        {{1, "X"}},
    };
    EXPECT_EQ(sources.sources, expected);
    EXPECT_EQ(sources.filesWithRows, (std::vector<bool>{true, true, false}));
}

}  // namespace
