#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace quorbel {

// Appended to a title that repeats an earlier one of its file.
inline constexpr std::string_view kCopyMark = " (Copy)";

// What a title's key is, in two numbers: the key with every " (Copy)" mark at
// its end taken off, numbered in the order first seen, and how many marks
// were taken off. Titles match exactly when both agree, so marking a title
// once more only adds one to its count, and no key is ever copied whole.
struct TTitleId {
    std::size_t base = 0;
    std::size_t marks = 0;
    bool operator==(const TTitleId&) const = default;
};

struct TTitleIdHash {
    std::size_t operator()(const TTitleId& id) const
    {
        return std::hash<std::size_t>()(id.base * 0x9E3779B97F4A7C15ull ^ id.marks);
    }
};

// Numbers the keys of titles. The titles it was shown must stay unchanged
// while it numbers further ones.
class TTitleIds {
public:
    TTitleId Of(std::string_view title);

private:
    std::unordered_map<std::uint64_t, std::vector<std::pair<std::string_view, std::size_t>>> basesByHash_;
    std::size_t count_ = 0;
};

}  // namespace quorbel
