#pragma once

#include "titles/ColumnSources.h"
#include "titles/NearMatches.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace quorbel {

// A near match as joining treats it: its columns go into the first, which
// keeps its place and title, unless one file fills two of them, whose rows
// could then hold two values for the one column.
struct TNearJoin {
    TNearMatch match;
    bool joined = true;
    // Where kept apart: the first such file (from 0) and two columns it fills.
    std::size_t file = 0;
    std::size_t column = 0;
    std::size_t otherColumn = 0;
};

// The near matches of the columns, each joined or kept apart.
std::vector<TNearJoin> NearJoins(const TColumnSources& sources);

// What becomes of the columns of a merge once its title lines are read.
struct TColumnChange {
    // For each column from 1 (entry 0 stands for the label column), its
    // place after the change, from 1, or 0 where it goes.
    std::vector<std::int32_t> newColumn;
    std::vector<std::string> titles;
};

// Joins the columns of the joined near matches, then, given `keys`, keeps
// only the columns whose title every file has (a joined column's, any of
// its titles), in their order and letter case.
TColumnChange ChangeColumns(std::span<const std::string> titles, const std::vector<TNearJoin>& joins,
                            const TTitleKeysOfFiles* keys);

}  // namespace quorbel
