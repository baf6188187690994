/*
 * Reads and writes UTF-8. DecodeUtf8 reads one character and refuses an ill-formed one. IsUtf8
 * walks a text with it, skipping ASCII eight bytes at a time, and AppendUtf8 writes a code point
 * as one to four bytes.
 */
#include "text/Utf8.h"

#include <cstdint>
#include <cstring>

namespace quorbel {

std::optional<TDecoded> DecodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    // Reads the first byte without a check, so the text must not be empty.
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return TDecoded{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    // The lead byte's top bits give the length; a continuation byte (80 to BF) or F8 to FF as lead
    // is refused.
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    // A character cut off by the text's end is refused.
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
    // Overlong forms decode below their length's smallest value: C0 80 gives 0, under 0x80, and is
    // refused; so are values past 0x10FFFF and surrogates.
    if (codePoint < smallest || codePoint > 0x10FFFF || (codePoint >= 0xD800 && codePoint <= 0xDFFF))
        return std::nullopt;
    return TDecoded{codePoint, length};
}

void AppendUtf8(std::string& out, char32_t c)
{
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

bool IsUtf8(std::string_view text)
{
    // Most text is ASCII, eight bytes of which are looked at in one step.
    constexpr std::uint64_t kHighBits = 0x8080808080808080ull;
    while (!text.empty()) {
        std::uint64_t word;
        if (text.size() >= sizeof word) {
            std::memcpy(&word, text.data(), sizeof word);
            // A word with any high bit falls to DecodeUtf8, which takes one character before
            // eight-byte steps are tried again; fewer than eight bytes left are decoded character
            // by character.
            if ((word & kHighBits) == 0) {
                text.remove_prefix(sizeof word);
                continue;
            }
        }
        const auto decoded = DecodeUtf8(text);
        if (!decoded)
            return false;
        text.remove_prefix(decoded->length);
    }
    return true;
}

}  // namespace quorbel
