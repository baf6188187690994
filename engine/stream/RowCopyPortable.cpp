// The line copy in the baseline instruction set, SSE2 on x86-64, plain C++
// elsewhere.
#include "stream/RowCopy.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace quorbel {

namespace {

#include "stream/RowCopyKernel.h"

#ifdef __SSE2__
TMasks Classify(const char* bytes)
{
    TMasks masks{0, 0, 0};
    for (unsigned q = 0; q < 4; ++q) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 16 * q));
        const auto bitsOf = [&](char wanted) {
            const auto bits = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(block, _mm_set1_epi8(wanted))));
            return std::uint64_t{bits} << (16 * q);
        };
        masks.tab |= bitsOf('\t');
        masks.cr |= bitsOf('\r');
        masks.lf |= bitsOf('\n');
    }
    return masks;
}
#else
TMasks Classify(const char* bytes)
{
    TMasks masks{0, 0, 0};
    for (unsigned i = 0; i < 64; ++i) {
        masks.tab |= std::uint64_t{bytes[i] == '\t'} << i;
        masks.cr |= std::uint64_t{bytes[i] == '\r'} << i;
        masks.lf |= std::uint64_t{bytes[i] == '\n'} << i;
    }
    return masks;
}
#endif

// Without a bit set, the top one stands in, so that no 0 reaches the builtin.
unsigned Ctz(std::uint64_t bits) { return static_cast<unsigned>(__builtin_ctzll(bits | std::uint64_t{1} << 63)); }

// The baseline instruction set counts bits only by a library call.
unsigned Popcount(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555;
    bits = (bits & 0x3333333333333333) + ((bits >> 2) & 0x3333333333333333);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0F;
    return static_cast<unsigned>((bits * 0x0101010101010101) >> 56);
}

#include "stream/RowCopyBitByBit.h"

}  // namespace

TCopied CopyLinesPortable(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                          char* outEnd, std::uint32_t* separatorList)
{
    return CopyLinesHere(layout, in, inEnd, stop, out, outEnd, separatorList);
}

}  // namespace quorbel
