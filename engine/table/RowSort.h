#pragma once

#include "table/MergedTable.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Told how many of the rows have been dealt with so far, and of how many;
// answers whether to go on.
using TWorkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// Gives texts keys whose bytes, compared as unsigned, give their order.
using TCollationKey = std::function<std::string(std::string_view text)>;

// The data rows ordered by their cells in column c, as their places in the
// present order, 0 for row 1: numbers (see CellNumber) by value, then texts
// by their keys, then empty cells. Descending turns numbers and texts
// around, empty cells staying last. Rows of equal cells keep their order.
// A false answer of the progress raises EWorkStopped.
std::vector<std::uint32_t> SortedRows(const TMergedTable& table, TMergedTable::Index c, bool descending,
                                      const TCollationKey& collationKey, const TWorkProgress& progress);

}  // namespace quorbel
