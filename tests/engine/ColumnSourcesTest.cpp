#include "titles/ColumnSources.h"
#include "TempFolder.h"
#include "text/CaseFolding.h"
#include "text/Normalization.h"
#include "titles/NearMatches.h"
#include "titles/TitleKey.h"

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
        {U'A', U"a"},
        {U'Z', U"z"},
        {U'a', U"a"},
        {U'1', U"1"},
        {U'@', U"@"},
        {U'ß', U"ss"},
        {U'ẞ', U"ss"},
        {U'ﬁ', U"fi"},
        {U'İ', U"i\u0307"},
        {U'ΐ', U"\u03B9\u0308\u0301"},
        {U'Σ', U"σ"},
        {U'ς', U"σ"},
        {U'Ā', U"ā"},
        {U'ā', U"ā"},
        {U'Ŀ', U"ŀ"},
        {U'\u13F8', U"\u13F0"},
        {U'\uAB70', U"\u13A0"},
        {U'\U0001E921', U"\U0001E943"},
        {U'\U0010FFFF', U"\U0010FFFF"},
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
        {{"Stra\xDF"
          "e",
          "Straße"},
         {{{0, 1}, kEncoding}}},
        {{"\x80 rate", "€ RATE "}, {{{0, 1}, kEncoding | kBlanksAtEitherEnd}}},
        {{"STRA\xDF"
          "E",
          "strasse"},
         {{{0, 1}, kEncoding | kFullCaseFolding}}},
        // Composed (NFC) and decomposed (NFD, as macOS writes names): equal
        // in NFC; the Angstrom sign is the letter Å there.
        {{"Caf\u00E9", "Cafe\u0301"}, {{{0, 1}, kNormalization}}},
        {{"\u212B", "\u00C5", "A\u030A"}, {{{0, 1, 2}, kNormalization}}},
        {{"CAFE\u0301 ", "caf\u00E9"}, {{{0, 1}, kBlanksAtEitherEnd | kNormalization}}},
        {{"Caf\xE9", "Cafe\u0301"}, {{{0, 1}, kEncoding | kNormalization}}},
        {{"Cafe\u0301", "CAFE\u0301"}, {}},
        // Joined by the rule already, or apart through the marks.
        {{"ΟΔΟΣ", "οδος"}, {}},
        {{"X (Copy)", "x (Copy)"}, {}},
        {{"Temp", "Temperature", "Te mp", "T"}, {}},
        {{"caf\xE9", "CAF\xC9"}, {}},
    };
    for (const TNearCase& c : cases)
        EXPECT_EQ(NearMatches(c.titles), c.matches) << testing::PrintToString(c.titles);
}

// Decomposed, ordered and composed again as Unicode's NFC has it, checked
// against Python's unicodedata; text that is not UTF-8 stays as it is.
TEST(Nfc, ComposesAsUnicodeSays)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Cafe\u0301", "Caf\u00E9"},
        {"\u212B", "\u00C5"},
        {"a\u0323\u0302", "\u1EAD"},
        {"\u1E0B\u0323", "\u1E0D\u0307"},
        {"q\u0307\u0323", "q\u0323\u0307"},
        {"e\u0301\u0301", "\u00E9\u0301"},
        {"\u0301e", "\u0301e"},
        {"\u0344", "\u0308\u0301"},
        {"\u00C5\u0301", "\u01FA"},
        {"\u1100\u1161\u11A8", "\uAC01"},
        {"\uAC00\u11A8", "\uAC01"},
        {"\uFB01", "\uFB01"},
        {"plain text", "plain text"},
        {"Caf\xE9\xCC\x81", "Caf\xE9\xCC\x81"},
    };
    for (const auto& [text, nfc] : cases)
        EXPECT_EQ(Nfc(text), nfc) << text;
    EXPECT_EQ(CombiningClass(U'\u0301'), 230);
    EXPECT_EQ(CombiningClass(U'\u0323'), 220);
    EXPECT_EQ(CombiningClass(U'e'), 0);
    EXPECT_EQ(CombiningClass(U'\U0001E94A'), 7);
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
