#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace quorbel {

// Gives texts keys whose bytes, compared as unsigned, give their order.
using TCollationKey = std::function<std::string(std::string_view text)>;

// A cell as a sort orders it: numbers (see CellNumber) by value, then texts
// by their collation keys, then empty cells.
struct TSortKey {
    enum class TKind : std::uint8_t { Number, Text, Empty };

    TKind kind = TKind::Empty;
    double number = 0;
    std::string text;
};

TSortKey CellSortKey(std::string_view cell, const TCollationKey& collationKey);

// Whether a goes before b: descending turns numbers and texts around, empty
// cells staying last. Keys that go neither way are equal.
bool SortKeyBefore(const TSortKey& a, const TSortKey& b, bool descending);

}  // namespace quorbel
