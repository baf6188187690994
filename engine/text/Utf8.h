#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace quorbel {

struct TDecoded {
    char32_t codePoint;
    std::size_t length;
};

// The well-formed UTF-8 character at the start of a non-empty text (no
// overlong forms, no surrogates), or nothing.
std::optional<TDecoded> DecodeUtf8(std::string_view text);

void AppendUtf8(std::string& out, char32_t c);

// Whether every byte of `text` is part of a well-formed UTF-8 character.
bool IsUtf8(std::string_view text);

}  // namespace quorbel
