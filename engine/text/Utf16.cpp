/*
 * Turns UTF-16 bytes into UTF-8 piece after piece. Decode joins bytes into units in the announced
 * byte order and carries an odd last byte over to the next call. It writes plain ASCII itself and
 * hands every other unit to Put, which pairs surrogates, counts lines and writes through PutUtf8.
 * The half unit, a waiting high surrogate, the CR flag and the line number live in the decoder
 * between calls, so pieces must come in file order, with Finish after the last.
 */
#include "text/Utf16.h"

#include "files/Errors.h"

#include <cstdio>

namespace quorbel {

namespace {

bool IsHighSurrogate(char16_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char16_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The longest message, the fixed words with four hex digits and "high", fits in the 96 bytes.
std::string LoneSurrogate(char16_t unit, const char* missing)
{
    char text[96];
    std::snprintf(text, sizeof text, "the surrogate %04X stands without the %s surrogate of its pair",
                  static_cast<unsigned>(unit), missing);
    return text;
}

// Writes one to four bytes by the code point's range; for example U+00E9 gives C3 A9.
char* PutUtf8(char32_t c, char* out)
{
    if (c < 0x80) {
        *out++ = static_cast<char>(c);
    } else if (c < 0x800) {
        *out++ = static_cast<char>(0xC0 | (c >> 6));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = static_cast<char>(0xE0 | (c >> 12));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    } else {
        *out++ = static_cast<char>(0xF0 | (c >> 18));
        *out++ = static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        *out++ = static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        *out++ = static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

}  // namespace

// Only the first two bytes count; a UTF-8 mark or a text under two bytes gives kNone.
TUtf16Order Utf16Order(std::string_view start)
{
    if (start.starts_with("\xFF\xFE"))
        return TUtf16Order::kLittleEndian;
    if (start.starts_with("\xFE\xFF"))
        return TUtf16Order::kBigEndian;
    return TUtf16Order::kNone;
}

char* TUtf16Decoder::Put(char16_t unit, char* out)
{
    // A waiting high surrogate must be met by a low one; any other unit, a line end too, is
    // refused.
    if (highSurrogate_ != 0) {
        if (!IsLowSurrogate(unit))
            throw ENotUtf16(fileName_, line_, LoneSurrogate(highSurrogate_, "low"));
        // Example: D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600; a pair always
        // lands in 0x10000 to 0x10FFFF, PutUtf8's four-byte branch.
        const char32_t c = 0x10000 + ((char32_t{highSurrogate_} - 0xD800) << 10) + (unit - 0xDC00);
        highSurrogate_ = 0;
        return PutUtf8(c, out);
    }
    if (IsHighSurrogate(unit)) {
        // Nothing is written until the low surrogate comes, perhaps in a later Decode call.
        highSurrogate_ = unit;
        return out;
    }
    if (IsLowSurrogate(unit))
        throw ENotUtf16(fileName_, line_, LoneSurrogate(unit, "high"));
    // CR LF ends one line, as the reader counts lines.
    if (unit == '\n' || unit == '\r') {
        // An LF right after a CR adds no line, so CR LF counts once; line_ then names the line
        // that follows.
        line_ += !(unit == '\n' && afterCr_);
        afterCr_ = unit == '\r';
        *out++ = static_cast<char>(unit);
        return out;
    }
    // Any other unit breaks a CR LF pair.
    afterCr_ = false;
    return PutUtf8(unit, out);
}

std::size_t TUtf16Decoder::Decode(const char* bytes, std::size_t size, char* out)
{
    const auto* in = reinterpret_cast<const unsigned char*>(bytes);
    const unsigned char* const end = in + size;
    char* const start = out;
    const bool little = order_ == TUtf16Order::kLittleEndian;
    const auto unitOf = [little](unsigned char first, unsigned char second) {
        return static_cast<char16_t>(little ? first | (second << 8) : (first << 8) | second);
    };
    // A byte left over from the last piece pairs with this piece's first; on an empty piece it
    // stays waiting.
    if (halfUnit_ && in != end) {
        out = Put(unitOf(firstByte_, *in++), out);
        halfUnit_ = false;
    }
    for (; end - in >= 2; in += 2) {
        const char16_t unit = unitOf(in[0], in[1]);
        // Most of a table is ASCII other than line ends.
        if (unit >= 0x20 && unit < 0x80 && highSurrogate_ == 0) {
            // Even the fast path must clear afterCr_. It is skipped while a high surrogate waits,
            // so that Put can refuse the unit.
            afterCr_ = false;
            *out++ = static_cast<char>(unit);
        } else {
            out = Put(unit, out);
        }
    }
    // An odd last byte waits for the next piece or for Finish.
    if (in != end) {
        halfUnit_ = true;
        firstByte_ = *in;
    }
    // Each unit writes at most three bytes and a pair four over two units, so this stays within
    // MostOut.
    return static_cast<std::size_t>(out - start);
}

void TUtf16Decoder::Finish() const
{
    if (halfUnit_)
        throw ENotUtf16(fileName_, line_, "the file ends in half a character (an odd number of bytes)");
    if (highSurrogate_ != 0)
        throw ENotUtf16(fileName_, line_, LoneSurrogate(highSurrogate_, "low"));
}

}  // namespace quorbel
