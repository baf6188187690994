#pragma once

#include "table/MergedTable.h"
#include "table/SortKey.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace quorbel {

// Told how many of the rows have been dealt with so far, and of how many;
// answers whether to go on.
using TWorkProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The keys a sort holds at once, at most, unless one bucket of keys (see
// TSortBuckets) needs more: a few bytes a row of a large table.
std::uint64_t SortMemory(std::uint64_t rows);

// The data rows ordered by their cells in column c, as their places in the
// present order, 0 for row 1, by SortKeyBefore. Rows of equal cells keep
// their order. Holds the keys of at most about `keyMemory` bytes at once,
// going through the column again for each share of them. A false answer of
// the progress raises EWorkStopped.
std::vector<std::uint32_t> SortedRows(const TMergedTable& table, TMergedTable::Index c, bool descending,
                                      const TCollationKey& collationKey, const TWorkProgress& progress,
                                      std::uint64_t keyMemory);
inline std::vector<std::uint32_t> SortedRows(const TMergedTable& table, TMergedTable::Index c, bool descending,
                                             const TCollationKey& collationKey, const TWorkProgress& progress)
{
    return SortedRows(table, c, descending, collationKey, progress, SortMemory(table.RowCount()));
}

}  // namespace quorbel
