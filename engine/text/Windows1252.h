#pragma once

#include <string>
#include <string_view>

namespace quorbel {

// The character a byte stands for in the Windows code page 1252, the one of
// exports that are not UTF-8. The five bytes that code page leaves out
// stand for the control characters Latin-1 has there, so that every byte
// has a character of its own.
char32_t Windows1252Character(unsigned char byte);

// `text` read in that code page, in UTF-8.
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace quorbel
