#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorbel {

// Unicode's canonical combining class of a character: 0 for most, above 0
// for the combining marks that normalisation orders and composes, as the
// acute accent U+0301.
std::uint8_t CombiningClass(char32_t c);

// Whether a character is such a combining mark: it stands on the character
// before it, so that "e" and U+0301 look like the one character "é".
inline bool IsCombiningMark(char32_t c) { return CombiningClass(c) != 0; }

// `text` in Unicode normalisation form C (NFC), where a character and its
// combining marks are composed where Unicode composes them: "Cafe" with
// U+0301, as macOS writes names, becomes "Café" as most programs write it.
// A text that is not UTF-8 comes back as it is.
std::string Nfc(std::string_view text);

}  // namespace quorbel
