#pragma once

#include "text/LineIndex.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel {

// Where each line of a text starts, as its distance from the place the line
// index gives for it, two bytes a line: with them a line is found without
// skipping the lines before it in its group, which reading lines out of
// their order (a sorted table's) would otherwise do for every line. A group
// spans at most TLineIndex::kWideGroup bytes unless the index keeps each of
// its starts, so the distances fit.
class TLineOffsets {
public:
    // Goes through the text on the processor's cores, a stretch of groups
    // each. `bytes` as TLineIndex::Scan reads them.
    TLineOffsets(const char* bytes, std::uint64_t size, const TLineIndex& index);

    std::uint64_t LineStart(const TLineIndex& index, std::size_t line) const
    {
        return index.Locate(line).start + offsets_[line];
    }

private:
    void FindGroups(const char* bytes, std::uint64_t size, const TLineIndex& index, std::size_t first, std::size_t end);

    std::vector<std::uint16_t> offsets_;
};

}  // namespace quorbel
