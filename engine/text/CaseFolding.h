#pragma once

#include <cstddef>

namespace quorbel {

// Unicode's full case folding of one character, under which "ß", "ẞ" and
// "SS" agree: writes the one to three characters it folds to into `folded`
// (the character itself where it has no folding) and returns their number.
std::size_t FullCaseFolding(char32_t c, char32_t (&folded)[3]);

}  // namespace quorbel
