#pragma once

#include <string>
#include <string_view>

namespace quorbel {

// How bytes, a file name or a title, are shown to the user, in a message on
// a terminal, in a report or in a window: valid UTF-8 as itself, and every
// control character (below 0x20, and 0x7F to 0x9F) and every byte that is not
// part of a well-formed UTF-8 character as \xNN, byte by byte, with two
// upper-case hex digits. So no byte is lost or taken for another, none can
// act on a terminal, and none hides in the text. More escapes can be asked
// for (TShownEscapes).
enum TShownEscapes : unsigned {
    // A backslash and a double quote with a backslash in front, for a text
    // in quotes that must be read back exactly.
    kEscapeQuotes = 1,
    // The characters that would not show, or would show as part of the one
    // before them, as \u and four or more hex digits: the no-break space
    // (\u00A0), the byte-order mark (\uFEFF) and the combining marks
    // (\u0301), for titles that must be told apart.
    kEscapeInvisible = 2,
};

// One piece of a text as shown: a character as it is, or an escape.
struct TShownPiece {
    std::string text;
    bool escaped;
    char32_t character;  // the character shown, where not escaped
};

// Takes the first character of a non-empty `text` off it, or its first byte
// where that is escaped, and gives it as shown.
TShownPiece TakeShownPiece(std::string_view& text, unsigned escapes = 0);

// All of `text` as shown.
std::string ShownBytes(std::string_view text, unsigned escapes = 0);

// Whether kEscapeInvisible escapes the character.
bool IsInvisibleInTitle(char32_t c);

}  // namespace quorbel
