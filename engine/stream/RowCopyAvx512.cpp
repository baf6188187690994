// The line copy for processors with AVX-512 (F, BW and VBMI2), BMI, BMI2
// and POPCNT: 64 bytes compared at once, straight into bit masks, and the
// positions of all separators of 64 bytes gathered by one compress. Built
// with those instructions allowed, so it must be called only where they
// exist.
#include "stream/RowCopy.h"

#include <immintrin.h>

#include <cstring>

namespace quorbel {

namespace {

#include "stream/RowCopyKernel.h"

TMasks Classify(const char* bytes)
{
    const __m512i block = _mm512_loadu_si512(bytes);
    return {_cvtmask64_u64(_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\t'))),
            _cvtmask64_u64(_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\r'))),
            _cvtmask64_u64(_mm512_cmpeq_epi8_mask(block, _mm512_set1_epi8('\n')))};
}

unsigned Ctz(std::uint64_t bits) { return static_cast<unsigned>(_tzcnt_u64(bits)); }

unsigned Popcount(std::uint64_t bits) { return static_cast<unsigned>(_mm_popcnt_u64(bits)); }

// The bit numbers of `bits` packed into bytes by one compress, then widened
// sixteen at a time; a word has more than sixteen separators only in files
// of very short fields.
void AddSeparators(std::uint64_t bits, std::uint32_t after, std::uint32_t* at)
{
    const __m512i bitNumbers =
        _mm512_set_epi8(63, 62, 61, 60, 59, 58, 57, 56, 55, 54, 53, 52, 51, 50, 49, 48, 47, 46, 45, 44, 43, 42, 41, 40,
                        39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16,
                        15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0);
    __m512i packed = _mm512_maskz_compress_epi8(_cvtu64_mask64(bits), bitNumbers);
    const __m512i offset = _mm512_set1_epi32(static_cast<int>(after));
    const unsigned found = Popcount(bits);
    // The first sixteen are written whether there are any, so that a word
    // with no line end costs no branch.
    unsigned i = 0;
    do {
        // The masked forms, as GCC 12 warns of the undefined lanes of the others.
        const __m512i widened = _mm512_maskz_cvtepu8_epi32(0xFFFF, _mm512_maskz_extracti32x4_epi32(0xF, packed, 0));
        _mm512_storeu_si512(at, _mm512_add_epi32(widened, offset));
        packed = _mm512_maskz_alignr_epi32(0xFFFF, packed, packed, 4);
        i += 16;
        at += 16;
    } while (i < found);
}

// The line ends' places among the separators gathered by one bit extract.
void AddLineEnds(std::uint64_t lineEnds, std::uint64_t all, std::uint32_t first, std::uint32_t* at)
{
    AddSeparators(_pext_u64(lineEnds, all), first, at);
}

}  // namespace

TCopied CopyLinesAvx512(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                        char* outEnd, std::uint32_t* separatorList)
{
    return CopyLinesHere(layout, in, inEnd, stop, out, outEnd, separatorList);
}

}  // namespace quorbel
