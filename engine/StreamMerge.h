#pragma once

#include "OutputFile.h"
#include "SourceColumn.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorbel {

// Told, while the rows are copied, which file (from 1) of how many is being
// read and how far.
using TMergeProgress =
    std::function<void(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)>;

// Writes exactly what loading the files one after another, each on its own,
// into an empty table and saving it would write, without holding the files:
// it reads every title line first, which settles the columns and the final
// letter case of each title, then copies the rows file by file through each
// file's column map. A file whose title line or rows vanish between the two
// readings is refused. With a source column, each row ends in the name of
// its file, and a file whose titles include the column's own is refused
// before anything is written.
void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output,
                 const TMergeProgress& progress = {}, const TSourceColumn* sourceColumn = nullptr);

}  // namespace quorbel
