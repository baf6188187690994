#pragma once

#include <QString>

#include <string_view>

// Bytes as a message shows them, as quorbel::ShownBytes shows them on a
// terminal: valid UTF-8 as itself, and every other byte as \xFF (two
// upper-case hex digits), as is every control character (below 0x20, and
// 0x7F to 0x9F), so that no byte of a file name is lost, taken for another
// or hides in the message.
QString EscapedText(std::string_view bytes);
