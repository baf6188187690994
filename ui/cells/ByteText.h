#pragma once

#include <QList>
#include <QString>

#include <string>
#include <string_view>

// Cells and file names are bytes, in whatever encoding their file had. Valid
// UTF-8 shows as UTF-8; anything else shows in the Windows code page 1252,
// the one of the exports that are not UTF-8 (Latin-1 with the euro sign and
// typographic quotes where Latin-1 has invisible controls), so that every
// byte stays legible and none turns into a replacement mark. The five bytes
// that code page leaves out show as Latin-1's controls, so that every byte
// has its own character and comes back from it.
QString TextOfBytes(std::string_view bytes);

// Where a shown text's escapes stand, as they are drawn muted.
struct TTextRange {
    qsizetype start = 0;
    qsizetype length = 0;
    bool operator==(const TTextRange&) const = default;
};
using TTextRanges = QList<TTextRange>;

// A cell or title as the grid shows it: as TextOfBytes reads it, except
// that what would show as nothing is escaped, so that no cell looks empty
// or like another while its bytes differ. That is a control character, a
// format character (U+FEFF, U+00AD, U+200B, the marks that turn text right
// to left, ...; not the joiners, which shape the characters around them)
// and a line or paragraph separator. Bytes show as \x81 (two upper-case hex
// digits): a byte of a text read in the code page 1252 (the five it leaves
// out, 81 8D 8F 90 9D, the controls and the soft hyphen), and the bytes of a
// control character in UTF-8 (\x1B, \xC2\x81), as messages show them.
// Any other character of UTF-8 shows as its code point: \uFEFF, \U000E0001.
struct TShownText {
    QString text;
    TTextRanges escapes;  // ascending, where the escapes stand in `text`
};
TShownText ShownText(std::string_view bytes);

// The start of a longer text, less a UTF-8 character that the cut has split,
// so that the start shows in the text's own encoding.
std::string_view WithoutCutCharacter(std::string_view start);

// The bytes of a text typed into a cell that showed in the code page
// (codePage) or as UTF-8. A text that the code page cannot hold is stored as
// UTF-8.
std::string BytesOfText(const QString& text, bool codePage);

// Valid UTF-8 characters as themselves and every other byte as its code page
// character, for a message that quotes a file name in another encoding.
QString LegibleText(std::string_view bytes);
