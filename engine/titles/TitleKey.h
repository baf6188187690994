#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace quorbel {

// The upper-cased form of a title under which titles that differ only in
// letter case agree; two titles match when their keys are equal.
//
// In a UTF-8 locale (and in the C locale, where the user has chosen nothing)
// every character takes its simple upper-case mapping, so "Température"
// matches "TEMPÉRATURE" and no character grows into two ("ß" stays "ß");
// bytes that are not valid UTF-8 are upper-cased one by one as characters of
// the Windows code page 1252. In any other locale each byte takes that
// locale's 8-bit upper-case mapping.
std::string TitleKey(std::string_view title);

// The key under Unicode's full case folding as well, for telling titles
// that almost match: "STRASSE" and "Straße" have different keys but the same
// folded key. In an 8-bit locale, TitleKey itself.
std::string FoldedTitleKey(std::string_view title);

// The same key piece by piece, for titles too long to have their key copied
// whole: the pieces, joined, are TitleKey(title).
class TKeyPieces {
public:
    explicit TKeyPieces(std::string_view title) : rest_(title) {}
    // The next piece; false once the key is complete.
    bool Next(std::string& piece);

private:
    std::string_view rest_;
};

// Whether two titles have equal keys, and a hash of a title's key; neither
// copies a key whole.
bool SameTitleKey(std::string_view a, std::string_view b);
std::uint64_t TitleKeyHash(std::string_view title);

}  // namespace quorbel
