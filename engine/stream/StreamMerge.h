#pragma once

#include "files/OutputFile.h"
#include "stream/SourceColumn.h"
#include "titles/ColumnChange.h"
#include "titles/GivenColumns.h"

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace quorbel {

// Told, while the rows are copied, which file (from 1) of how many is being
// read and how far.
using TMergeProgress =
    std::function<void(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)>;

// What a merge writes besides the files' rows, and how.
struct TMergeOptions {
    TMergeProgress progress;
    // A last column that names each row's file.
    const TSourceColumn* sourceColumn = nullptr;
    // The columns, in order and letter case, instead of those that the
    // title lines settle; a title that lands in none of them is refused.
    const TGivenColumns* columns = nullptr;
    bool titleLine = true;
    // Without rows, the title lines are all that is read.
    bool rows = true;
    // Near matches among the columns joined into their first column; each
    // that stays apart is told to `keptApart` with the titles it refers to.
    bool joinNear = false;
    std::function<void(const TNearJoin&, std::span<const std::string> titles)> keptApart;
    // Only the columns whose title every file has, those without rows too;
    // a merge where that leaves none is refused.
    bool commonColumns = false;
    // What the cells of the columns that a row's file does not have hold.
    const std::string* fill = nullptr;
};

// Writes exactly what loading the files one after another, each on its own,
// into an empty table and saving it would write, without holding the files:
// it reads every title line first, which settles the columns and the final
// letter case of each title, then copies the rows file by file through each
// file's column map. A file whose title line or rows vanish between the two
// readings is refused. With a source column, each row ends in the name of
// its file, and a file whose titles include the column's own is refused
// before anything is written. Joining near matches and keeping common
// columns change only the column maps, once every title line is read.
//
// So the merge of a list of files, cut anywhere into parts, is its title
// line followed by the rows of each part merged into the given columns of
// the whole list.
void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeOptions& options = {});

}  // namespace quorbel
