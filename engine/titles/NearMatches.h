#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// What titles that almost match differ by, any combination of these.
enum TNearMatchKind : unsigned {
    kBlanksAtEitherEnd = 1,  // spaces or no-break spaces
    kByteOrderMark = 2,      // U+FEFF, anywhere in the title
    kFullCaseFolding = 4,    // letter case that only full folding joins ("SS", "ß")
    kEncoding = 8,           // one in UTF-8, one in the code page 1252 ("Stra\xDFe")
    kNormalization = 16,     // composed or decomposed characters ("é", "e" and U+0301): equal in NFC
};

// Columns whose titles a reader would take for one, which the title rule
// keeps apart.
struct TNearMatch {
    std::vector<std::size_t> columns;  // indexes into the titles, ascending
    unsigned kinds;                    // the fewest TNearMatchKind that join them all
    bool operator==(const TNearMatch&) const = default;
};

// The groups of titles (one a column) that agree once each is read as UTF-8
// or, where it is not, in the code page 1252, blanks at either end and
// byte-order marks are dropped, it is normalised to NFC and letter case is
// fully folded, though
// the title rule keeps them apart; ordered by their first column. Titles that
// the rule itself joins count as one: they stand apart only through " (Copy)"
// marks, which say so themselves.
std::vector<TNearMatch> NearMatches(std::span<const std::string> titles);

// What the titles of a near match differ by, in words: "blanks at either
// end and a byte-order mark".
std::string KindsText(unsigned kinds);

// What stands before item i of n in a list written out: "a, b and c".
std::string_view ListSeparator(std::size_t i, std::size_t n);

}  // namespace quorbel
