#pragma once

#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorbel {

// Where in the sixteen bytes at `bytes` a CR or LF stands, one bit each.
inline unsigned LineBreakMask(const char* bytes)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    const __m128i breaks =
        _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')));
    return static_cast<unsigned>(_mm_movemask_epi8(breaks));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i) {
        if (bytes[i] == '\n' || bytes[i] == '\r')
            mask |= 1u << i;
    }
    return mask;
#endif
}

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
