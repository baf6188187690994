// The line copy for processors with AVX2, BMI and POPCNT: 32 bytes compared
// at once, and bits found and counted by one instruction each. Built with
// those instructions allowed, so it must be called only where they exist.
#include "stream/RowCopy.h"

#include <immintrin.h>

#include <cstring>

namespace quorbel {

namespace {

#include "stream/RowCopyKernel.h"

TMasks Classify(const char* bytes)
{
    const __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes));
    const __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + 32));
    const auto bitsOf = [&](char wanted) {
        const __m256i pattern = _mm256_set1_epi8(wanted);
        const auto lowBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(low, pattern)));
        const auto highBits = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(high, pattern)));
        return std::uint64_t{lowBits} | std::uint64_t{highBits} << 32;
    };
    return {bitsOf('\t'), bitsOf('\r'), bitsOf('\n')};
}

unsigned Ctz(std::uint64_t bits) { return static_cast<unsigned>(_tzcnt_u64(bits)); }

unsigned Popcount(std::uint64_t bits) { return static_cast<unsigned>(_mm_popcnt_u64(bits)); }

#include "stream/RowCopyBitByBit.h"

}  // namespace

TCopied CopyLinesAvx2(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                      char* outEnd, std::uint32_t* separatorList)
{
    return CopyLinesHere(layout, in, inEnd, stop, out, outEnd, separatorList);
}

}  // namespace quorbel
