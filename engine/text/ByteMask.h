#pragma once

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorbel {

// Where in the sixteen bytes at `bytes` any of the bytes `wanted` stands, one
// bit each: lines and fields are cut sixteen bytes at a time, as most are
// short and a branch per byte would cost more than the bytes.
template <typename... TChar>
inline unsigned ByteMask(const char* bytes, TChar... wanted)
{
#ifdef __SSE2__
    const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
    __m128i hits = _mm_setzero_si128();
    ((hits = _mm_or_si128(hits, _mm_cmpeq_epi8(block, _mm_set1_epi8(wanted)))), ...);
    return static_cast<unsigned>(_mm_movemask_epi8(hits));
#else
    unsigned mask = 0;
    for (unsigned i = 0; i < 16; ++i)
        mask |= unsigned{((bytes[i] == wanted) || ...)} << i;
    return mask;
#endif
}

}  // namespace quorbel
