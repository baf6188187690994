#pragma once

#include "table/MergedTable.h"
#include "table/RowSort.h"

#include <cstdint>
#include <vector>

namespace quorbel {

// The places of the data rows in their present order, 0 for row 1, but for
// those equal in every cell from column 1 on, byte for byte, to an earlier
// row. Rows are told apart by a hash and compared where two share one. A
// false answer of the progress raises EWorkStopped.
std::vector<std::uint32_t> RowsWithoutDuplicates(const TMergedTable& table, const TWorkProgress& progress);

}  // namespace quorbel
