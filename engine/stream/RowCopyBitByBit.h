// AddSeparators for the line copy (see RowCopyKernel.h) where bits are found
// one at a time: the offset after each set bit, eight of them at a time
// without a check, so that how many there are costs no branch.
inline void AddSeparators(std::uint64_t bits, std::uint32_t after, std::uint32_t* at)
{
    const unsigned found = Popcount(bits);
    for (unsigned i = 0; i < found; i += 8, at += 8) {
        for (unsigned k = 0; k < 8; ++k) {
            at[k] = after + Ctz(bits);
            bits &= bits - 1;
        }
    }
}

// The line ends' places among the separators, one line end at a time: there
// are rarely more than one or two in a word.
inline void AddLineEnds(std::uint64_t lineEnds, std::uint64_t all, std::uint32_t first, std::uint32_t* at)
{
    for (; lineEnds != 0; lineEnds &= lineEnds - 1)
        *at++ = first + Popcount(all & BelowBit(Ctz(lineEnds)));
}
