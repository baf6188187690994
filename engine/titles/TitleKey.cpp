#include "titles/TitleKey.h"

#include "text/CaseFolding.h"
#include "text/Utf8.h"

#include <langinfo.h>
#include <locale.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <cwctype>
#include <optional>
#include <vector>

namespace quorbel {

namespace {

// Asked once: the locale is set before the first title is compared.
bool UsesUtf8()
{
    static const bool utf8 = [] {
        const char* codeset = nl_langinfo(CODESET);
        return std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "ANSI_X3.4-1968") == 0;
    }();
    return utf8;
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

// A byte that is not part of any UTF-8 character most likely comes from a
// file in the Windows code page 1252 (Latin-1 with a few more letters), so
// it takes that code page's upper case: "Temp\xE9rature" matches
// "TEMP\xC9RATURE".
unsigned char Windows1252Upper(unsigned char byte)
{
    if (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7)
        return byte - 0x20;
    switch (byte) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return byte;
    }
}

std::string Utf8Key(std::string_view title)
{
    static const TUnicodeUpper upper;
    std::string key;
    key.reserve(title.size());
    while (!title.empty()) {
        // Most titles are plain ASCII, which needs no decoding.
        if (static_cast<unsigned char>(title.front()) < 0x80) {
            const char c = title.front();
            key += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
            title.remove_prefix(1);
        } else if (const auto decoded = DecodeUtf8(title)) {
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

// Folds a key that Utf8Key made: its characters are valid UTF-8, and each
// stray byte stands behind its 0xFF mark, which it keeps.
std::string FoldedUtf8Key(std::string_view key)
{
    std::string folded;
    folded.reserve(key.size());
    while (!key.empty()) {
        const auto decoded = key.front() == '\xFF' ? std::nullopt : DecodeUtf8(key);
        if (!decoded) {
            const std::size_t length = std::min<std::size_t>(key.front() == '\xFF' ? 2 : 1, key.size());
            folded.append(key.substr(0, length));
            key.remove_prefix(length);
            continue;
        }
        char32_t characters[3];
        const std::size_t count = FullCaseFolding(decoded->codePoint, characters);
        for (std::size_t i = 0; i < count; ++i)
            AppendUtf8(folded, characters[i]);
        key.remove_prefix(decoded->length);
    }
    return folded;
}

}  // namespace

std::string TitleKey(std::string_view title) { return UsesUtf8() ? Utf8Key(title) : SingleByteKey(title); }

std::string FoldedTitleKey(std::string_view title)
{
    return UsesUtf8() ? FoldedUtf8Key(Utf8Key(title)) : SingleByteKey(title);
}

// A piece ends before a byte that cannot continue a UTF-8 character, so no
// character is cut in two; a character is at most four bytes long, so after
// three continuation bytes none can go on.
bool TKeyPieces::Next(std::string& piece)
{
    constexpr std::size_t kPieceSize = 1 << 16;
    if (rest_.empty())
        return false;
    std::size_t end = std::min(rest_.size(), kPieceSize);
    for (int step = 0; step < 3 && end < rest_.size() && (static_cast<unsigned char>(rest_[end]) & 0xC0) == 0x80;
         ++step)
        ++end;
    piece = TitleKey(rest_.substr(0, end));
    rest_.remove_prefix(end);
    return true;
}

bool SameTitleKey(std::string_view a, std::string_view b)
{
    TKeyPieces piecesOfA(a), piecesOfB(b);
    std::string pieceA, pieceB;
    std::string_view restA, restB;
    for (;;) {
        if (restA.empty() && piecesOfA.Next(pieceA))
            restA = pieceA;
        if (restB.empty() && piecesOfB.Next(pieceB))
            restB = pieceB;
        if (restA.empty() || restB.empty())
            return restA.empty() && restB.empty();
        const std::size_t common = std::min(restA.size(), restB.size());
        if (restA.substr(0, common) != restB.substr(0, common))
            return false;
        restA.remove_prefix(common);
        restB.remove_prefix(common);
    }
}

// Over the key's bytes eight at a time, whatever pieces they come in.
std::uint64_t TitleKeyHash(std::string_view title)
{
    std::uint64_t hash = 0xCBF29CE484222325ull;
    const auto mix = [&hash](std::uint64_t word) { hash = std::rotl(hash ^ word, 29) * 0x9E3779B97F4A7C15ull; };
    std::uint64_t word = 0;
    unsigned filled = 0;
    std::uint64_t length = 0;
    TKeyPieces pieces(title);
    std::string piece;
    while (pieces.Next(piece)) {
        length += piece.size();
        std::string_view rest = piece;
        const auto take = [&] {
            word |= std::uint64_t{static_cast<unsigned char>(rest.front())} << (8 * filled++);
            rest.remove_prefix(1);
        };
        // A word begun in the last piece first, then whole words, then the
        // start of the next one.
        while (filled > 0 && !rest.empty()) {
            take();
            if (filled == 8) {
                mix(word);
                word = 0;
                filled = 0;
            }
        }
        for (; filled == 0 && rest.size() >= 8; rest.remove_prefix(8)) {
            std::memcpy(&word, rest.data(), 8);
            mix(word);
            word = 0;
        }
        while (!rest.empty())
            take();
    }
    mix(word);
    mix(length);
    return hash;
}

}  // namespace quorbel
