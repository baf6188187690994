#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorbel {

// Where in the sixteen bytes at `bytes` the byte `wanted` stands, one bit
// each: lines and fields are cut sixteen bytes at a time, as most are short
// and a branch per byte would cost more than the bytes.
inline unsigned ByteMask(const char* bytes, char wanted)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(wanted))));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        mask |= unsigned{bytes[i] == wanted} << i;
    return mask;
#endif
}

}  // namespace quorbel
