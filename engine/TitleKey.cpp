#include "TitleKey.h"

#include "Utf8.h"

#include <langinfo.h>
#include <locale.h>

#include <array>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwctype>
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

// A byte that is not part of any UTF-8 character most likely comes from a
// file in the Windows code page 1252 (Latin-1 with a few more letters), so
// it takes that code page's upper case: "Temp\xE9rature" matches
// "TEMP\xC9RATURE".
unsigned char Windows1252Upper(unsigned char byte)
{
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return byte - 0x20;
    switch (byte) {
    case 0x9A: return 0x8A;
    case 0x9C: return 0x8C;
    case 0x9E: return 0x8E;
    case 0xFF: return 0x9F;
    default: return byte;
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
            // Marked with 0xFF, which no UTF-8 character contains, so that
            // no stray byte can pass for part of a character in the key.
            key += '\xFF';
            key += static_cast<char>(Windows1252Upper(static_cast<unsigned char>(title.front())));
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
