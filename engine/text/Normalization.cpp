/*
 * Turns valid UTF-8 into Unicode normalisation form C in three passes. First, each code point is
 * decomposed: Hangul syllables by arithmetic and the rest through a sorted table. Then each run of
 * combining marks is stably ordered by class. Finally, each character is joined to the last
 * starter before it where the composition table or Hangul arithmetic allows. CombiningClass gives
 * the class from sorted, inclusive runs, and both the reordering and the composing passes use it.
 */
#include "text/Normalization.h"

#include "text/Utf8.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

namespace quorbel {

namespace {

// One inclusive range [first, last] of code points sharing one class; kCombiningRuns is searched
// by first, so it must be sorted by first.
struct TCombiningRun {
    char32_t first;
    char32_t last;
    std::uint8_t combiningClass;
};

struct TDecomposition {
    char32_t from;
    // Unused trailing parts are 0 and are skipped when appended.
    char32_t to[4];
};

// kCompositions is searched by the pair (first, second) and must be sorted by it.
struct TComposition {
    char32_t first;
    char32_t second;
    char32_t composite;
};

#include "text/NormalizationTable.inc"

// Hangul syllables decompose and compose by arithmetic.
constexpr char32_t kSBase = 0xAC00, kLBase = 0x1100, kVBase = 0x1161, kTBase = 0x11A7;
constexpr char32_t kLCount = 19, kVCount = 21, kTCount = 28;
// kNCount is 21 × 28 = 588 syllables per leading consonant, and kSCount is 19 × 588 = 11172
// syllables in all.
constexpr char32_t kNCount = kVCount * kTCount, kSCount = kLCount * kNCount;

void AppendDecomposed(char32_t c, std::vector<char32_t>& out)
{
    // U+AC01 has index 1, which gives the leading consonant U+1100, the vowel U+1161 + 1 / 28 % 21
    // = U+1161, and the trailing consonant U+11A7 + 1 = U+11A8. An index that is a multiple of 28
    // has no trailing consonant.
    if (c >= kSBase && c < kSBase + kSCount) {
        const char32_t index = c - kSBase;
        out.push_back(kLBase + index / kNCount);
        out.push_back(kVBase + index % kNCount / kTCount);
        if (index % kTCount != 0)
            out.push_back(kTBase + index % kTCount);
        return;
    }
    const auto found = std::lower_bound(std::begin(kDecompositions), std::end(kDecompositions), c,
                                        [](const TDecomposition& d, char32_t code) { return d.from < code; });
    if (found == std::end(kDecompositions) || found->from != c) {
        out.push_back(c);
        return;
    }
    // Parts are appended as the table holds them, not decomposed again here.
    for (const char32_t part : found->to) {
        if (part != 0)
            out.push_back(part);
    }
}

std::optional<char32_t> Composed(char32_t first, char32_t second)
{
    // A leading consonant and a vowel make a syllable with no trailing consonant: U+1100 and
    // U+1161 give U+AC00 + 0 × 28 = U+AC00.
    if (first >= kLBase && first < kLBase + kLCount && second >= kVBase && second < kVBase + kVCount)
        return kSBase + ((first - kLBase) * kVCount + second - kVBase) * kTCount;
    // A syllable with no trailing consonant takes one: U+AC00 and U+11A8 give U+AC01. kTBase
    // itself is excluded because it stands for no trailing consonant.
    if (first >= kSBase && first < kSBase + kSCount && (first - kSBase) % kTCount == 0 && second > kTBase
        && second < kTBase + kTCount)
        return first + second - kTBase;
    const auto found = std::lower_bound(std::begin(kCompositions), std::end(kCompositions), std::pair(first, second),
                                        [](const TComposition& c, const std::pair<char32_t, char32_t>& pair) {
                                            return std::pair(c.first, c.second) < pair;
                                        });
    if (found != std::end(kCompositions) && found->first == first && found->second == second)
        return found->composite;
    return std::nullopt;
}

// Each run of combining marks in the order of their classes, the marks of
// one class in the order they came.
void OrderCanonically(std::vector<char32_t>& text)
{
    // Class-0 characters bound each run, and they never move.
    for (auto mark = text.begin(); mark != text.end();) {
        if (CombiningClass(*mark) == 0) {
            ++mark;
            continue;
        }
        const auto end = std::find_if(mark, text.end(), [](char32_t c) { return CombiningClass(c) == 0; });
        std::stable_sort(mark, end, [](char32_t a, char32_t b) { return CombiningClass(a) < CombiningClass(b); });
        mark = end;
    }
}

// Joins each character with the last starter before it where nothing
// between them blocks it: a character of class 0, or of a class not below
// its own.
std::vector<char32_t> Composed(const std::vector<char32_t>& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    // SIZE_MAX means no starter yet, so marks before the first starter are never composed.
    std::size_t starter = SIZE_MAX;
    std::uint8_t lastClass = 0;
    for (const char32_t c : text) {
        const std::uint8_t combiningClass = CombiningClass(c);
        // c may join the starter when it follows it directly, or when the last character kept is a
        // mark of a lower class than c.
        if (starter != SIZE_MAX && (out.size() - 1 == starter || (lastClass != 0 && lastClass < combiningClass))) {
            if (const std::optional<char32_t> composite = Composed(out[starter], c)) {
                out[starter] = *composite;
                // A composed character is not kept, so lastClass still describes the last
                // character kept.
                continue;
            }
        }
        // Only a class-0 character that stays in the output becomes the new starter.
        if (combiningClass == 0)
            starter = out.size();
        out.push_back(c);
        lastClass = combiningClass;
    }
    return out;
}

}  // namespace

std::uint8_t CombiningClass(char32_t c)
{
    // Below U+0300 every class is 0, so no search is needed.
    if (c < 0x300)
        return 0;
    const auto after = std::upper_bound(std::begin(kCombiningRuns), std::end(kCombiningRuns), c,
                                        [](char32_t code, const TCombiningRun& run) { return code < run.first; });
    if (after == std::begin(kCombiningRuns))
        return 0;
    const TCombiningRun& run = *std::prev(after);
    // A code point past its run's last one falls in a gap between runs.
    return c <= run.last ? run.combiningClass : 0;
}

// Every character below U+0300 is its own NFC and composes with nothing
// before it, and its UTF-8 has no byte from 0xCC on.
std::string Nfc(std::string_view text)
{
    // Text that is not UTF-8 is returned unchanged, as is text with no byte from 0xCC on.
    if (std::all_of(text.begin(), text.end(), [](char byte) { return static_cast<unsigned char>(byte) < 0xCC; })
        || !IsUtf8(text))
        return std::string(text);
    std::vector<char32_t> decomposed;
    decomposed.reserve(text.size());
    while (!text.empty()) {
        const TDecoded character = *DecodeUtf8(text);
        AppendDecomposed(character.codePoint, decomposed);
        text.remove_prefix(character.length);
    }
    OrderCanonically(decomposed);
    std::string out;
    for (const char32_t c : Composed(decomposed))
        AppendUtf8(out, c);
    return out;
}

}  // namespace quorbel
