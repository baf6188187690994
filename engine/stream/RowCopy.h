#pragma once

#include "files/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel {

// Bytes past the end of each field or line that the copy may write before
// its checked end, as it moves blocks of 16 bytes out.
constexpr std::size_t kCopyOutSlack = 32;

// A field shown in an output line, and the tabs that follow it there: one,
// and one more for each column after it that the file does not fill.
struct TPlacement {
    std::int32_t field;
    std::int32_t tabsAfter;
};

// How the lines of one file become output lines.
struct TRowLayout {
    // For each output column, the field it shows, or -1.
    const std::int32_t* fieldOfColumn;
    std::size_t columns;
    // The same for a line that has every field: the tabs before the first
    // field shown, then the fields shown in column order, the last one
    // followed by tabs for the empty columns after it.
    std::size_t leadingTabs;
    const TPlacement* placements;
    std::size_t placementCount;
    bool fewTabs;  // no field is followed by more than 16 tabs
    // The file's titles: no line field past them is shown.
    std::size_t titles;
    // Output column k shows field k for every k below `titles`, so a line is
    // copied as it stands, cut after its last titled field and padded with
    // tabs, without cutting it into fields.
    bool wholeLines;
    // A line with fewer fields than this may show other fields than
    // fieldOfColumn says (two titles of the file share a column); `resolve`
    // then gives its map, from the line's field count as the rules count it.
    std::size_t sharedReach;
    const std::int32_t* (*resolve)(void* context, std::size_t fieldCount);
    void* context;
    // What ends each line, CR LF or cells of its own before that, followed
    // by 16 readable bytes.
    const char* lineEnd;
    std::size_t lineEndSize;
};

struct TCopied {
    const char* in;  // the start of the first line not copied
    char* out;       // the end of what was written
    std::uint64_t lines;
    bool outputFull;  // stopped at a line that did not fit, else at the input's end
};

// The copy lists the separators of the lines it cuts about this many at a
// time, and the line ends among them, and needs room for both lists.
constexpr std::size_t kSeparatorBlock = 4096;
constexpr std::size_t SeparatorListHalf(const TRowLayout& layout) { return kSeparatorBlock + layout.titles + 2 + 128; }
constexpr std::size_t SeparatorListSize(const TRowLayout& layout) { return 2 * SeparatorListHalf(layout); }

// The most input one copy takes: it counts its bytes in 32 bits.
constexpr std::size_t kLargestCopy = std::size_t{1} << 30;

// Copies every whole line of [in, inEnd), which starts at a line start, to
// out as the layout says, each ended by CR LF, up to the first line that
// starts `stop` bytes or more after `in`; a line that would reach past
// outEnd is left with the rest. A line ends at CR LF, CR or LF, so a CR
// that ends the input is taken as a line end of its own: leave it out when
// an LF may follow. Takes no more than kLargestCopy bytes; `separatorList`
// has SeparatorListSize entries.
TCopied CopyLines(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                  char* outEnd, std::uint32_t* separatorList);

// The copy is built for several instruction sets; CopyLines uses the widest
// that the processor has, unless told otherwise, so that tests and
// measurements can compare them.
using TCopyLines = TCopied (*)(const TRowLayout&, const char*, const char*, std::size_t, char*, char*, std::uint32_t*);
struct TCopyBuild {
    const char* name;
    TCopyLines copy;
};
// The builds this processor runs, widest first.
std::vector<TCopyBuild> CopyBuilds();
void UseCopyBuild(TCopyLines copy);

}  // namespace quorbel
