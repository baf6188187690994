/*
 * Maps each byte to a code point, bytes 0x80 to 0x9F through the table and every other byte to the
 * code point of its own value, and writes text as UTF-8 byte by byte.
 */
#include "text/Windows1252.h"

#include "text/Utf8.h"

namespace quorbel {

namespace {

// Bytes 0x80 to 0x9F; the rest are Latin-1.
constexpr char32_t kFrom80To9F[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

char32_t Windows1252Character(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? kFrom80To9F[byte - 0x80] : byte;
}

std::string Windows1252ToUtf8(std::string_view text)
{
    std::string utf8;
    // Exact for ASCII; bytes from 0x80 take two or three bytes each.
    utf8.reserve(text.size());
    for (const char byte : text)
        AppendUtf8(utf8, Windows1252Character(static_cast<unsigned char>(byte)));
    return utf8;
}

}  // namespace quorbel
