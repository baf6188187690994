#include "cells/AsciiSearch.h"

#include <algorithm>
#include <bit>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// Setting bit 0x20 turns exactly 'A' and 'a' into 'a', and so on; for any
// other wanted byte the byte must be equal as it is.
char CaseBit(char wanted) { return IsLetter(wanted) ? 0x20 : 0; }

bool EqualIgnoringCase(const char* at, std::string_view lower)
{
    return std::equal(lower.begin(), lower.end(), at,
                      [](char wanted, char c) { return static_cast<char>(c | CaseBit(wanted)) == wanted; });
}

// The places among the sixteen from `at` where the first and the last byte
// of `lower` would stand, one bit each.
class TCandidates {
public:
    explicit TCandidates(std::string_view lower) : first_(lower.front()), last_(lower.back()), span_(lower.size() - 1)
    {
    }

    unsigned At(const char* at) const
    {
#ifdef __SSE2__
        const auto same = [](const char* bytes, char wanted) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
            return _mm_cmpeq_epi8(_mm_or_si128(block, _mm_set1_epi8(CaseBit(wanted))), _mm_set1_epi8(wanted));
        };
        return static_cast<unsigned>(_mm_movemask_epi8(_mm_and_si128(same(at, first_), same(at + span_, last_))));
#else
        unsigned bits = 0;
        for (unsigned i = 0; i < 16; ++i) {
            if ((at[i] | CaseBit(first_)) == first_ && (at[i + span_] | CaseBit(last_)) == last_)
                bits |= 1u << i;
        }
        return bits;
#endif
    }

private:
    char first_;
    char last_;
    std::size_t span_;
};

}  // namespace

std::size_t FindIgnoringAsciiCase(std::string_view text, std::string_view lower)
{
    if (text.size() < lower.size())
        return std::string_view::npos;
    const std::size_t starts = text.size() - lower.size() + 1;
    const TCandidates candidates(lower);
    std::size_t i = 0;
    for (; i + 16 <= starts; i += 16) {
        for (unsigned bits = candidates.At(text.data() + i); bits != 0; bits &= bits - 1) {
            const std::size_t at = i + static_cast<std::size_t>(std::countr_zero(bits));
            if (EqualIgnoringCase(text.data() + at, lower))
                return at;
        }
    }
    for (; i < starts; ++i) {
        if (EqualIgnoringCase(text.data() + i, lower))
            return i;
    }
    return std::string_view::npos;
}
