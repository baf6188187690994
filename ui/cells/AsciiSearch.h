#pragma once

#include <string_view>

// Where `lower` first stands in `text` with its ASCII letters in either case,
// or npos. `lower` is ASCII, not empty, its letters in lower case. Most
// lines of a big table do not hold what the user looks for, so lines are
// ruled out sixteen places at a time.
std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view lower);
