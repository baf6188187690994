#pragma once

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

}  // namespace quorbel
