#include "TitleKey.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <optional>
#include <vector>

namespace quorbel {

namespace {

bool UsesUtf8()
{
    const char* codeset = nl_langinfo(CODESET);
    return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
}

// Taken from the C.UTF-8 locale rather than the user's, so the mapping is the
// same whichever UTF-8 locale the program runs in.
class TUnicodeUpper {
public:
    TUnicodeUpper() : locale_(newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0)))
    {
        for (char32_t c = 0; c < basic_.size(); ++c)
            basic_[c] = Lookup(c);
    }
    char32_t operator()(char32_t c) const { return c < basic_.size() ? basic_[c] : Lookup(c); }

private:
    char32_t Lookup(char32_t c) const
    {
        const wint_t upper = locale_ ? towupper_l(c, locale_) : towupper(c);
        return static_cast<char32_t>(upper);
    }
    locale_t locale_;
    std::vector<char32_t> basic_ = std::vector<char32_t>(0x10000);
};

struct TDecoded {
    char32_t codePoint;
    std::size_t length;
};

// One well-formed UTF-8 character at the start of text (no overlong forms,
// no surrogates), or nothing.
std::optional<TDecoded> DecodeUtf8(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return TDecoded{lead, 1};
    std::size_t length = 0;
    char32_t codePoint = 0;
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, codePoint = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, codePoint = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, codePoint = lead & 0x07, smallest = 0x10000;
    } else {
        return std::nullopt;
    }
    if (text.size() < length)
        return std::nullopt;
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0) != 0x80)
            return std::nullopt;
        codePoint = (codePoint << 6) | (byte(i) & 0x3F);
    }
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

std::string Utf8Key(std::string_view title)
{
    static const TUnicodeUpper upper;
    std::string key;
    key.reserve(title.size());
    while (!title.empty()) {
        if (const auto decoded = DecodeUtf8(title)) {
            AppendUtf8(key, upper(decoded->codePoint));
            title.remove_prefix(decoded->length);
        } else {
            // A byte outside any valid sequence is never ASCII, and no
            // other single byte has an upper-case form here: it stays.
            key += title.front();
            title.remove_prefix(1);
        }
    }
    return key;
}

std::string SingleByteKey(std::string_view title)
{
    std::string key(title);
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

}  // namespace

std::string TitleKey(std::string_view title)
{
    static const bool utf8 = UsesUtf8();
    return utf8 ? Utf8Key(title) : SingleByteKey(title);
}

}  // namespace quorbel
