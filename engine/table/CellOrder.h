#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace quorbel {

// The value of a cell that is a number: blanks at either end aside, an
// optional sign, digits with one optional "." or "," as the decimal point,
// and an optional exponent. Nothing for any other cell.
std::optional<double> CellNumber(std::string_view cell);

// A key for a text, letter case aside, whose bytes compared one by one as
// unsigned give the order of the user's language (the C library's collation
// of LC_COLLATE). Texts that are not UTF-8 are read in the code page 1252.
std::string TextCollationKey(std::string_view text);

}  // namespace quorbel
