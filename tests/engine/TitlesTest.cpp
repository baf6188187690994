/*
 * Tests title handling. TitleFields splits a title line, and NormaliseTitles names empty titles
 * and marks repeats with " (Copy)". TitleKey, SameTitleKey and TitleKeyHash decide which titles
 * count as the same. Normalising is checked against a reference that compares every pair, on fixed
 * cases, random titles and very large lines. The key functions are checked to agree with one
 * another, across long inputs too.
 */
#include "titles/Titles.h"
#include "files/Errors.h"
#include "titles/TitleKey.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using namespace quorbel;

namespace {

std::vector<std::string> Normalised(std::string_view titleLine)
{
    // The file name passed here is what error reports name, as AboutFile shows below.
    return NormaliseTitles(TitleFields(titleLine, "titles.txt"), "titles.txt");
}

struct TTitleCase {
    const char* line;
    std::vector<std::string> titles;
};

class TitleNormalising : public testing::TestWithParam<TTitleCase> {};

TEST_P(TitleNormalising, NamesEmptyAndRepeatedTitles) { EXPECT_EQ(Normalised(GetParam().line), GetParam().titles); }

// A trailing tab adds no title, while empty titles elsewhere are numbered in order. In "A\ta\tA",
// "a" matches "A" and becomes "a (Copy)". The third "A" matches the first, becoming "A (Copy)",
// then matches "a (Copy)" and becomes "A (Copy) (Copy)".
INSTANTIATE_TEST_SUITE_P(
    Titles, TitleNormalising,
    testing::Values(TTitleCase{"Temp\tSal\t", {"Temp", "Sal"}},
                    TTitleCase{"\tx\t\t", {"Empty column 1", "x", "Empty column 2"}},
                    TTitleCase{"\t", {"Empty column 1"}}, TTitleCase{" \t  ", {" ", "  "}},
                    TTitleCase{"A\ta\tA", {"A", "a (Copy)", "A (Copy) (Copy)"}},
                    TTitleCase{"X (Copy)\tX\tx", {"X (Copy)", "X", "x (Copy)"}},
                    TTitleCase{"x (copy)\tX\tX\tX", {"x (copy)", "X", "X (Copy)", "X (Copy) (Copy)"}},
                    TTitleCase{"Temp\tTemp ", {"Temp", "Temp "}},
                    TTitleCase{"\t\tEmpty column 1", {"Empty column 1", "Empty column 2", "Empty column 1 (Copy)"}}));

TEST(TitleFields, AnEmptyTitleLineIsAnIndexError)
{
    try {
        TitleFields("", "titles.txt");
        FAIL() << "no error";
    } catch (const EListError& error) {
        // Report wraps the same message with the file name by way of AboutFile.
        EXPECT_STREQ(error.what(), "Listenindex überschreitet das Maximum (-1)");
        EXPECT_EQ(error.Report(), AboutFile("titles.txt", "Listenindex überschreitet das Maximum (-1)"));
    }
}

// The marking of repeated titles as written down: every pair in order, each
// comparison against the titles as changed so far.
std::vector<std::string> MarkEveryPair(std::vector<std::string> titles)
{
    // Every later title is compared with every earlier one as changed so far, so one title can
    // gain several suffixes. This takes n(n-1)/2 key comparisons.
    for (std::size_t q = 0; q + 1 < titles.size(); ++q) {
        for (std::size_t p = q + 1; p < titles.size(); ++p) {
            if (TitleKey(titles[q]) == TitleKey(titles[p]))
                titles[p] += " (Copy)";
        }
    }
    return titles;
}

TEST(TitleNormalising, MarksExactlyAsComparingEveryPair)
{
    // Each title starts with "a" or "A" so that repeats are common. The suffixes and single high
    // bytes that may follow test how marking and keys interact.
    const std::vector<std::string> pieces{"a", "A", " (Copy)", " (copy)", "\xC3", "\xE9", "\xC9", "\xA9"};
    std::mt19937 random(7);
    for (int round = 0; round < 2000; ++round) {
        // Each round has 1 to 9 titles, and each title has 1 to 3 pieces.
        std::vector<std::string> titles(1 + random() % 9);
        for (std::string& title : titles) {
            title = pieces[random() % 2];
            for (unsigned i = random() % 3; i > 0; --i)
                title += pieces[random() % pieces.size()];
        }
        const std::vector<std::string_view> fields(titles.begin(), titles.end());
        ASSERT_EQ(NormaliseTitles(fields, "f"), MarkEveryPair(titles)) << "round " << round;
    }
}

// Comparing every pair of these would take 5 * 10^9 comparisons, beyond the
// test's time limit.
TEST(TitleNormalising, LeavesManyDistinctTitlesUnmarked)
{
    std::string line;
    std::vector<std::string> titles;
    for (int i = 0; i < 100000; ++i) {
        titles.push_back("Title " + std::to_string(i));
        // The trailing tab after the last title adds none, by the first case above.
        line += titles.back() + "\t";
    }
    EXPECT_EQ(Normalised(line), titles);
}

TEST(TitleNormalising, RefusesTitlesThatWouldGrowWithoutBound)
{
    // Under pair-by-pair marking, the k-th "T" gains k - 1 suffixes. The last of 20000 would carry
    // 19999 of them, about 140000 bytes, and about 1.4e9 bytes in all.
    std::string line;
    for (int i = 0; i < 20000; ++i)
        line += "T\t";
    EXPECT_THROW(Normalised(line), ETitlesTooLong);
}

struct TKeyCase {
    const char* a;
    const char* b;
    bool match;
};

class TitleKeys : public testing::TestWithParam<TKeyCase> {};

// Hashes are compared only on a match, since different keys may share a hash.
TEST_P(TitleKeys, MatchWhenOnlyLetterCaseDiffers)
{
    const auto& [a, b, match] = GetParam();
    EXPECT_EQ(TitleKey(a) == TitleKey(b), match) << a << " / " << b;
    EXPECT_EQ(SameTitleKey(a, b), match) << a << " / " << b;
    if (match) {
        EXPECT_EQ(TitleKeyHash(a), TitleKeyHash(b)) << a << " / " << b;
    }
}

std::string Repeated(std::string_view text, std::size_t count)
{
    std::string result;
    for (; count > 0; --count)
        result += text;
    return result;
}

// Long titles are compared and hashed piece by piece, where a piece of one
// title may end at another place of the key than the other title's piece.
TEST(TitleKeys, LongTitlesMatchAcrossTheirPieces)
{
    // Places a four-byte character right after 65535 single-byte letters, so its place in the key
    // differs from its place in the bytes.
    const std::string straddling = Repeated("x", 65535) + "\xF0\x9F\x98\x80" + Repeated("y", 70000);
    const struct {
        std::string a;
        std::string b;
        bool match;
    } cases[] = {
        {Repeated("\xC4\xB1", 70000), Repeated("I", 70000), true},  // dotless i: two bytes, key one
        {straddling, Repeated("X", 65535) + "\xF0\x9F\x98\x80" + Repeated("Y", 70000), true},
        {straddling, Repeated("X", 65535) + "\xF0\x9F\x98\x80" + Repeated("Y", 69999) + "Z", false},
        {Repeated("\xE9", 70000), Repeated("\xC9", 70000), true},
        {Repeated("a", 70000), Repeated("A", 70001), false},
    };
    // Each case is run both ways round, and for a mismatch the hashes must differ as well.
    for (const auto& [a, b, match] : cases) {
        EXPECT_EQ(SameTitleKey(a, b), match) << a.size() << " / " << b.size();
        EXPECT_EQ(SameTitleKey(b, a), match) << b.size() << " / " << a.size();
        EXPECT_EQ(TitleKeyHash(a) == TitleKeyHash(b), match) << a.size() << " / " << b.size();
    }
}

// "straße" does not match "STRASSE", because a key never turns one letter into two, as the last
// test shows.
INSTANTIATE_TEST_SUITE_P(Titles, TitleKeys,
                         testing::Values(TKeyCase{"Temp", "TEMP", true}, TKeyCase{"Temp", "Temp ", false},
                                         TKeyCase{"Température", "TEMPÉRATURE", true},
                                         TKeyCase{"änderung", "Änderung", true}, TKeyCase{"straße", "STRASSE", false},
                                         TKeyCase{"ß", "ß", true}, TKeyCase{"\xE9t\xE9", "\xE9T\xE9", true},
                                         TKeyCase{"Temp\xE9rature", "TEMP\xC9RATURE", true},
                                         TKeyCase{"\xFF\x9A", "\x9F\x8A", true}, TKeyCase{"\xF7", "\xD7", false},
                                         TKeyCase{"\xC3", "\xC3", true}, TKeyCase{"ab\xC3", "AB\xC3", true},
                                         TKeyCase{"\xC3\x89", "\xE3\x89", false},
                                         TKeyCase{"\xC9\xA9", "\xE9\xA9", false}));

TEST(TitleKeys, NeverGrowALetterIntoTwo)
{
    EXPECT_EQ(TitleKey("ß"), "ß");
    EXPECT_EQ(TitleKey("ﬀ"), "ﬀ");
}

}  // namespace
