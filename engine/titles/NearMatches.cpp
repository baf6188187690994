/*
 * Finds groups of columns that the title rule keeps apart but that agree once every kind of
 * difference is set aside: blanks, marks, case beyond the rule, encoding and normalisation. It
 * also names the fewest kinds that still join each group. NearMatches groups columns by the key
 * with all kinds removed and skips groups of one and groups the rule already joins. It then tries
 * the combinations from ByFewestKinds in order. KindsText writes a combination out for a message.
 */
#include "titles/NearMatches.h"

#include "text/Normalization.h"
#include "text/Utf8.h"
#include "text/Windows1252.h"
#include "titles/TitleKey.h"

#include <algorithm>
#include <bit>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace quorbel {

namespace {

constexpr unsigned kAllKinds = kBlanksAtEitherEnd | kByteOrderMark | kFullCaseFolding | kEncoding | kNormalization;

// Every combination, the smaller ones first.
std::vector<unsigned> ByFewestKinds()
{
    std::vector<unsigned> combinations;
    for (unsigned kinds = 1; kinds <= kAllKinds; ++kinds)
        combinations.push_back(kinds);
    // The stable sort keeps combinations of one count in rising numeric order, so ties go to the
    // lower value.
    std::stable_sort(combinations.begin(), combinations.end(),
                     [](unsigned a, unsigned b) { return std::popcount(a) < std::popcount(b); });
    return combinations;
}

constexpr std::string_view kByteOrderMarkBytes = "\xEF\xBB\xBF";
constexpr std::string_view kSpace = " ";
constexpr std::string_view kNoBreakSpace = "\xC2\xA0";

std::string WithoutByteOrderMarks(std::string_view title)
{
    std::string rest;
    // Removes every mark, wherever in the title it stands.
    for (std::size_t at; (at = title.find(kByteOrderMarkBytes)) != std::string_view::npos;) {
        rest.append(title.substr(0, at));
        title.remove_prefix(at + kByteOrderMarkBytes.size());
    }
    return rest.append(title);
}

std::string_view WithoutBlanksAtEitherEnd(std::string_view title)
{
    // Repeats until neither end holds a blank, so mixed runs go too: " \xC2\xA0 x " gives "x".
    for (bool cut = true; cut;) {
        cut = false;
        for (const std::string_view blank : {kSpace, kNoBreakSpace}) {
            if (title.starts_with(blank)) {
                title.remove_prefix(blank.size());
                cut = true;
            }
            if (title.ends_with(blank)) {
                title.remove_suffix(blank.size());
                cut = true;
            }
        }
    }
    return title;
}

// The key of a title with the differences of `kinds` taken away.
std::string KeyWithout(std::string_view title, unsigned kinds)
{
    // Encoding comes first, so the later steps see UTF-8; only a title that is not valid UTF-8 is
    // read as code page 1252.
    std::string text = kinds & kEncoding && !IsUtf8(title) ? Windows1252ToUtf8(title) : std::string(title);
    if (kinds & kByteOrderMark)
        text = WithoutByteOrderMarks(text);
    if (kinds & kBlanksAtEitherEnd)
        text = std::string(WithoutBlanksAtEitherEnd(text));
    if (kinds & kNormalization)
        text = Nfc(text);
    // Case is handled last, on the text after every other kind removed.
    return kinds & kFullCaseFolding ? FoldedTitleKey(text) : TitleKey(text);
}

bool AllAgree(std::span<const std::string> titles, const std::vector<std::size_t>& columns, unsigned kinds)
{
    // Each column's key is compared with the first column's.
    const std::string first = KeyWithout(titles[columns.front()], kinds);
    return std::all_of(columns.begin() + 1, columns.end(),
                       [&](std::size_t column) { return KeyWithout(titles[column], kinds) == first; });
}

bool KeptApartByTheRule(std::span<const std::string> titles, const std::vector<std::size_t>& columns)
{
    std::unordered_set<std::string> keys;
    for (const std::size_t column : columns)
        keys.insert(TitleKey(titles[column]));
    return keys.size() > 1;
}

}  // namespace

std::vector<TNearMatch> NearMatches(std::span<const std::string> titles)
{
    std::unordered_map<std::string, std::vector<std::size_t>> groups;
    for (std::size_t column = 0; column < titles.size(); ++column)
        groups[KeyWithout(titles[column], kAllKinds)].push_back(column);
    // Built once on first use and shared by all calls; the language makes that first construction
    // safe across threads.
    static const std::vector<unsigned> byFewestKinds = ByFewestKinds();
    std::vector<TNearMatch> matches;
    for (auto& group : groups) {
        std::vector<std::size_t>& columns = group.second;
        // Columns whose titles share one rule key are already one column, not a near match.
        if (columns.size() < 2 || !KeptApartByTheRule(titles, columns))
            continue;
        // Never runs off the end: the full combination, kAllKinds, is in the list, and the group
        // was formed by that very key.
        const auto kinds = std::find_if(byFewestKinds.begin(), byFewestKinds.end(),
                                        [&](unsigned k) { return AllAgree(titles, columns, k); });
        matches.push_back({std::move(columns), *kinds});
    }
    // The map's groups come in no fixed order, so matches are sorted by first column; columns
    // within a group are ascending as added.
    std::sort(matches.begin(), matches.end(),
              [](const TNearMatch& a, const TNearMatch& b) { return a.columns.front() < b.columns.front(); });
    return matches;
}

// What stands before item i of n in a list written out: "a, b and c".
std::string_view ListSeparator(std::size_t i, std::size_t n) { return i == 0 ? "" : i + 1 == n ? " and " : ", "; }

// Parts keep a fixed order and are joined as "a, b and c"; no kinds give an empty text.
std::string KindsText(unsigned kinds)
{
    std::vector<std::string_view> parts;
    if (kinds & kBlanksAtEitherEnd)
        parts.push_back("blanks at either end");
    if (kinds & kByteOrderMark)
        parts.push_back("a byte-order mark");
    if (kinds & kFullCaseFolding)
        parts.push_back("letter case the title rule does not join");
    if (kinds & kEncoding)
        parts.push_back("their encoding, UTF-8 or the code page 1252");
    if (kinds & kNormalization)
        parts.push_back("composed or decomposed characters (Unicode normalisation)");
    std::string text;
    for (std::size_t i = 0; i < parts.size(); ++i)
        text.append(ListSeparator(i, parts.size())).append(parts[i]);
    return text;
}

}  // namespace quorbel
