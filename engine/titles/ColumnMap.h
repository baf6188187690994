#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace quorbel {

// Where one file's columns land in the table, while the file is read: Values
// holds one row with the table column (1-based) of each file column, ColNames
// the file's titles. Caption and Remarks belong to the map's documented
// layout; nothing sets them.
struct TColumnMap {
    std::vector<std::vector<std::int32_t>> Values;
    std::string Caption;
    std::vector<std::string> ColNames;
    std::vector<std::string> Remarks;
};

}  // namespace quorbel
