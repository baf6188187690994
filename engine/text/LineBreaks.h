#pragma once

#include "text/ByteMask.h"

#include <cstdint>

namespace quorbel {

// Where in the sixteen bytes at `bytes` a CR or LF stands, one bit each.
inline unsigned LineBreakMask(const char* bytes) { return ByteMask(bytes, '\n', '\r'); }

// The first CR or LF from `from` on, or `end` when there is none before it.
// Reads in steps of sixteen bytes, so up to fifteen bytes past `end` must be
// readable.
inline const char* FindLineBreak(const char* from, const char* end)
{
    for (const char* block = from; block < end; block += 16) {
        if (const unsigned mask = LineBreakMask(block)) {
            const char* hit = block + __builtin_ctz(mask);
            return hit < end ? hit : end;
        }
    }
    return end;
}

// Where the line after the break at `lineBreak` starts: CR LF is one break,
// any other CR or LF is one on its own.
inline const char* AfterLineBreak(const char* lineBreak, const char* end)
{
    return lineBreak + 1 + (*lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n');
}

}  // namespace quorbel
