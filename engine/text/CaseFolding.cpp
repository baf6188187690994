/*
 * Folds one character through two sorted tables. Characters that fold to two or three characters
 * are found by binary search first; any other character is checked against runs of code points
 * that each fold by one fixed offset.
 */
#include "text/CaseFolding.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace quorbel {

namespace {

struct TFoldRun {
    char32_t first;
    char32_t last;
    std::uint32_t stride;
    std::int32_t delta;
};

struct TFoldExpansion {
    char32_t from;
    char32_t to[3];
};

#include "text/CaseFoldingTable.inc"

}  // namespace

std::size_t FullCaseFolding(char32_t c, char32_t (&folded)[3])
{
    const auto expansion = std::lower_bound(std::begin(kFoldExpansions), std::end(kFoldExpansions), c,
                                            [](const TFoldExpansion& e, char32_t code) { return e.from < code; });
    if (expansion != std::end(kFoldExpansions) && expansion->from == c) {
        std::copy(std::begin(expansion->to), std::end(expansion->to), folded);
        // A zero third character marks an expansion to two characters.
        return expansion->to[2] ? 3 : 2;
    }
    const auto after = std::upper_bound(std::begin(kFoldRuns), std::end(kFoldRuns), c,
                                        [](char32_t code, const TFoldRun& run) { return code < run.first; });
    folded[0] = c;
    if (after != std::begin(kFoldRuns)) {
        const TFoldRun& run = *std::prev(after);
        // A run covers every stride-th code point from first to last: with first 10, last 20 and
        // stride 2, 14 is folded and 15 is left as it is.
        if (c <= run.last && (c - run.first) % run.stride == 0)
            folded[0] = static_cast<char32_t>(static_cast<std::int32_t>(c) + run.delta);
    }
    return 1;
}

}  // namespace quorbel
