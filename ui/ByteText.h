#pragma once

#include <QString>

#include <string>
#include <string_view>

// Cells and file names are bytes, in whatever encoding their file had. Valid
// UTF-8 shows as UTF-8; anything else shows as Latin-1, so that every byte
// stays legible and none turns into a replacement mark.
bool IsUtf8(std::string_view bytes);
QString TextOfBytes(std::string_view bytes);

// The start of a longer text, less a UTF-8 character that the cut has split,
// so that the start shows in the text's own encoding.
std::string_view WithoutCutCharacter(std::string_view start);

// The bytes of a text typed into a cell that showed as Latin-1 (latin1) or as
// UTF-8. A text that Latin-1 cannot hold is stored as UTF-8.
std::string BytesOfText(const QString& text, bool latin1);

// Valid UTF-8 characters as themselves and every other byte as its Latin-1
// character, for a message that quotes a file name in another encoding.
QString LegibleText(std::string_view bytes);
