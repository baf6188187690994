/*
 * Builds, for every line of a text, its byte distance from the start the line index gives for its
 * group's first line, so that a line is found without walking its group. The constructor splits
 * the groups into equal stretches, one per thread, and joins every helper before it returns. Each
 * thread writes only its own groups' entries of offsets_, so the writes never overlap.
 */
#include "text/LineOffsets.h"

#include "text/LineBreaks.h"

#include <algorithm>
#include <system_error>
#include <thread>

namespace quorbel {

namespace {

// The text is read from memory, which two cores already nearly keep up with.
constexpr unsigned kMostThreads = 4;

}  // namespace

TLineOffsets::TLineOffsets(const char* bytes, std::uint64_t size, const TLineIndex& index) : offsets_(index.LineCount())
{
    // Rounds up, so a partly filled last group is counted.
    const std::size_t groups = (index.LineCount() + TLineIndex::kGroupLines - 1) / TLineIndex::kGroupLines;
    const unsigned cores = std::clamp(std::thread::hardware_concurrency(), 1u, kMostThreads);
    // With 10 groups and 4 cores, perThread is 3: the helpers take [3,6), [6,9) and [9,10), and
    // the calling thread takes [0,3).
    const std::size_t perThread = (groups + cores - 1) / cores;
    std::vector<std::thread> helpers;
    std::size_t next = perThread;
    try {
        for (; next < groups; next += perThread)
            helpers.emplace_back(
                [=, this, &index] { FindGroups(bytes, size, index, next, std::min(next + perThread, groups)); });
    } catch (const std::system_error&) {
        // The calling thread takes the groups left.
    }
    FindGroups(bytes, size, index, 0, std::min(perThread, groups));
    // If starting a thread failed when next was 6, the calling thread also takes [6,10).
    if (next < groups)
        FindGroups(bytes, size, index, next, groups);
    for (std::thread& helper : helpers)
        helper.join();
}

// A group whose second line the index places exactly keeps every start:
// its distances stay 0.
void TLineOffsets::FindGroups(const char* bytes, std::uint64_t size, const TLineIndex& index, std::size_t first,
                              std::size_t end)
{
    const char* const textEnd = bytes + size;
    for (std::size_t group = first; group < end; ++group) {
        const std::size_t line = group * TLineIndex::kGroupLines;
        const std::size_t lines = std::min(TLineIndex::kGroupLines, index.LineCount() - line);
        // A group of one line, or one whose second line the index places exactly, needs no walk.
        if (lines < 2 || index.Locate(line + 1).skip == 0)
            continue;
        const char* const groupStart = bytes + index.Locate(line).start;
        const char* start = groupStart;
        for (std::size_t k = 1; k < lines; ++k) {
            start = AfterLineBreak(FindLineBreak(start, textEnd), textEnd);
            // Casting to 16 bits relies on a walked group spanning few enough bytes.
            offsets_[line + k] = static_cast<std::uint16_t>(start - groupStart);
        }
    }
}

}  // namespace quorbel
