/*
 * Turns arbitrary bytes into text that can be shown, one piece at a time. TakeShownPiece decodes
 * one UTF-8 character off the front. It escapes a malformed or control byte as \xNN, one byte at a
 * time, and escapes invisible characters or quotes only when the flags ask for that. ShownBytes
 * joins the pieces of a whole text.
 */
#include "text/ShownBytes.h"

#include "text/Normalization.h"
#include "text/Utf8.h"

#include <cstdio>

namespace quorbel {

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kByteOrderMark = 0xFEFF;

// C0 controls, DEL and the C1 range from 0x7F to 0x9F.
bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string Escape(const char* format, unsigned value)
{
    char escape[16];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

}  // namespace

bool IsInvisibleInTitle(char32_t c) { return c == kNoBreakSpace || c == kByteOrderMark || IsCombiningMark(c); }

TShownPiece TakeShownPiece(std::string_view& text, unsigned escapes)
{
    const auto decoded = DecodeUtf8(text);
    // Only one byte is taken, so the next call starts again at the following byte. A lone 0xC3
    // before 'A' shows as "\xC3A".
    if (!decoded || IsControl(decoded->codePoint)) {
        const auto byte = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        return {Escape("\\x%02X", byte), true, 0};
    }
    const std::string_view character = text.substr(0, decoded->length);
    text.remove_prefix(decoded->length);
    const char32_t c = decoded->codePoint;
    if ((escapes & kEscapeInvisible) && IsInvisibleInTitle(c))
        return {Escape("\\u%04X", static_cast<unsigned>(c)), true, 0};
    if ((escapes & kEscapeQuotes) && (c == '\\' || c == '"'))
        return {std::string("\\") + static_cast<char>(c), true, 0};
    return {std::string(character), false, c};
}

std::string ShownBytes(std::string_view text, unsigned escapes)
{
    std::string shown;
    shown.reserve(text.size());
    while (!text.empty())
        shown += TakeShownPiece(text, escapes).text;
    return shown;
}

}  // namespace quorbel
