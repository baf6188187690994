// The line copy, for one instruction set: each translation unit that
// includes this, inside its own anonymous namespace, defines the functions
// declared first below for its instruction set, and calls CopyLinesHere.
// Everything here has internal linkage, so that code built for a wider
// instruction set cannot stand in for code built for any.
//
// The input is looked at 64 bytes at a time, once: line ends and tabs are
// bits in a word; a line's tabs are counted from those bits, or the
// positions of all separators listed, and each field is moved in one 16-byte
// step when it is short. No branch depends on a byte's value except where a
// line ends.

struct TMasks {
    std::uint64_t tab;
    std::uint64_t cr;
    std::uint64_t lf;
};

// The tabs, CRs and LFs of 64 bytes, one bit each.
TMasks Classify(const char* bytes);
// The number of the lowest bit set; any number for 0.
unsigned Ctz(std::uint64_t bits);
unsigned Popcount(std::uint64_t bits);
// Writes `after` plus the number of each bit set, in order, to `at` and may
// write up to 64 entries past them.
void AddSeparators(std::uint64_t bits, std::uint32_t after, std::uint32_t* at);
// Writes, for each line end among the separators `all` of a word, `first`
// plus the number of separators before it, in order, to `at`; may write up
// to 64 entries past them.
void AddLineEnds(std::uint64_t lineEnds, std::uint64_t all, std::uint32_t first, std::uint32_t* at);

void Move16(char* out, const char* in) { std::memcpy(out, in, 16); }

// Bits 0 to b of a word, and the bits below b.
inline std::uint64_t ThroughBit(unsigned b) { return (std::uint64_t{2} << b) - 1; }
inline std::uint64_t BelowBit(unsigned b) { return (std::uint64_t{1} << b) - 1; }

// Copies `size` bytes and writes up to 16 bytes past them.
inline char* CopyBytes(char* out, const char* in, std::size_t size)
{
    Move16(out, in);
    if (size > 16) {
        if (size <= 32)
            Move16(out + size - 16, in + size - 16);
        else
            std::memcpy(out, in, size);
    }
    return out + size;
}

constexpr char kTabs[16] = {'\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t',
                            '\t', '\t', '\t', '\t', '\t', '\t', '\t', '\t'};

// Writes `count` tabs and up to 16 bytes past them.
inline char* PadTabs(char* out, std::size_t count)
{
    Move16(out, kTabs);
    for (std::size_t i = 16; i < count; i += 16)
        Move16(out + i, kTabs);
    return out + count;
}

inline char* EndLine(const TRowLayout& layout, char* out) { return CopyBytes(out, layout.lineEnd, layout.lineEndSize); }

// The separators of one 64-byte word, cut to the input's end: tabs, line
// ends, and all of them. The LF of a CR LF is no line end, also when the CR
// ends the word before, but it is a separator.
struct TLineBits {
    std::uint64_t tab;
    std::uint64_t end;
    std::uint64_t all;
};

class TWordReader {
public:
    TLineBits Read(const char* word, const char* inEnd)
    {
        const TMasks masks = Classify(word);
        const auto left = static_cast<std::size_t>(inEnd - word);
        const std::uint64_t valid = left >= 64 ? ~std::uint64_t{0} : BelowBit(static_cast<unsigned>(left));
        const std::uint64_t cr = masks.cr & valid;
        const std::uint64_t lf = masks.lf & valid;
        const std::uint64_t lfOfCrLf = lf & ((cr << 1) | crCarry_);
        crCarry_ = cr >> 63;
        const std::uint64_t tab = masks.tab & valid;
        return {tab, cr | (lf & ~lfOfCrLf), tab | cr | lf};
    }

private:
    std::uint64_t crCarry_ = 0;
};

// Whether the line that ends at `end` ends in CR LF.
inline bool EndsInCrLf(const char* end) { return end[0] == '\r' && end[1] == '\n'; }

inline bool Fits(const char* out, const char* outEnd, std::size_t lineSize, const TRowLayout& layout)
{
    return static_cast<std::size_t>(outEnd - out) >= lineSize + layout.columns + layout.lineEndSize + kCopyOutSlack;
}

// The size of a line's titled fields with the tabs between them, when the
// line has at least as many tabs as the file has titles.
inline std::size_t TitledSize(const char* line, std::size_t size, std::size_t tabs, std::size_t titles)
{
    if (tabs == titles)
        return static_cast<std::size_t>(static_cast<const char*>(memrchr(line, '\t', size)) - line);
    const char* tab = line - 1;
    for (std::size_t k = 0; k < titles; ++k)
        tab = static_cast<const char*>(std::memchr(tab + 1, '\t', size - static_cast<std::size_t>(tab + 1 - line)));
    return static_cast<std::size_t>(tab - line);
}

// A line whose fields stand in the columns of the same number: the line
// itself up to its last titled field, then a tab for every column it leaves
// empty.
inline char* WholeLine(const TRowLayout& layout, const char* line, std::size_t size, std::size_t tabs, char* out)
{
    std::size_t pad = layout.columns - 1 - tabs;
    if (tabs >= layout.titles) {
        size = TitledSize(line, size, tabs, layout.titles);
        pad = layout.columns - layout.titles;
    }
    out = CopyBytes(out, line, size);
    return EndLine(layout, PadTabs(out, pad));
}

TCopied CopyWholeLines(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                       char* outEnd)
{
    TCopied copied{in, out, 0, false};
    if (stop == 0)
        return copied;
    TWordReader reader;
    std::size_t tabs = 0;
    for (const char* word = in; word < inEnd; word += 64) {
        auto [tab, end, all] = reader.Read(word, inEnd);
        for (; end != 0; end &= end - 1) {
            const unsigned bit = Ctz(end);
            const char* lineEnd = word + bit;
            tabs += Popcount(tab & BelowBit(bit));
            tab &= ~ThroughBit(bit);
            const auto size = static_cast<std::size_t>(lineEnd - copied.in);
            if (!Fits(copied.out, outEnd, size, layout)) {
                copied.outputFull = true;
                return copied;
            }
            copied.out = WholeLine(layout, copied.in, size, tabs, copied.out);
            ++copied.lines;
            copied.in = lineEnd + 1 + EndsInCrLf(lineEnd);
            if (static_cast<std::size_t>(copied.in - in) >= stop)
                return copied;
            tabs = 0;
        }
        tabs += Popcount(tab);
    }
    return copied;
}

// How many fields a line has by the rules, from its field starts: one empty
// field at its end does not count.
inline std::size_t RuleFieldCount(const std::uint32_t* starts, std::size_t fields)
{
    return fields - (starts[fields] - starts[fields - 1] == 1);
}

// The fields of a line that has them all, in column order, each followed by
// its tabs: at most 16 of them when `fewTabs` says so, so that one store
// writes them, as it does in most files.
template <bool fewTabs>
char* PlacedFields(const TRowLayout& layout, const char* in, const std::uint32_t* starts, char* out)
{
    const TPlacement* const placementEnd = layout.placements + layout.placementCount;
    for (const TPlacement* placement = layout.placements; placement != placementEnd; ++placement) {
        const std::uint32_t start = starts[placement->field];
        const std::size_t size = starts[placement->field + 1] - 1 - start;
        out = CopyBytes(out, in + start, size);
        if (fewTabs) {
            Move16(out, kTabs);
            out += placement->tabsAfter;
        } else {
            out = PadTabs(out, static_cast<std::size_t>(placement->tabsAfter));
        }
    }
    return out;
}

// A line cut into fields, each placed in its column. Field f is in + starts[f]
// up to the byte before in + starts[f + 1].
inline char* MappedLine(const TRowLayout& layout, const char* in, const std::uint32_t* starts, std::size_t fields,
                        char* out)
{
    if (fields >= layout.titles && fields > layout.sharedReach) {
        out = PadTabs(out, layout.leadingTabs);
        out =
            layout.fewTabs ? PlacedFields<true>(layout, in, starts, out) : PlacedFields<false>(layout, in, starts, out);
        return EndLine(layout, out);
    }
    // A short line, or one whose shared columns show other fields than Last.
    const std::int32_t* fieldOf = layout.fieldOfColumn;
    if (fields <= layout.sharedReach)
        fieldOf = layout.resolve(layout.context, RuleFieldCount(starts, fields));
    const std::size_t columns = layout.columns;
    for (std::size_t c = 0; c < columns; ++c) {
        // -1 turns into a field number no line has.
        const auto field = static_cast<std::size_t>(fieldOf[c]);
        if (field < fields)
            out = CopyBytes(out, in + starts[field], starts[field + 1] - 1 - starts[field]);
        *out++ = '\t';
    }
    return EndLine(layout, out - 1);
}

// The list of separators holds, for every separator met, the offset of the
// byte after it from `in`; a line's list starts with the offset of the line
// itself, which is the entry of the separator before it. So the fields of a
// line are between consecutive entries. The copy goes a block at a time: it
// lists the separators of as many words as a block holds, and the places in
// that list of the line ends among them, then places the fields of the
// lines that ended. Each of the two runs in a tight loop of its own, which
// is faster than taking each line as its end turns up.
struct TSeparatorLists {
    std::uint32_t* separators;
    std::size_t count;
    std::uint32_t* lineEnds;
    std::size_t lineEndCount;
};

// Lists the separators of the words from `word` on until the input ends or
// the list holds `limit` entries; returns the first word not looked at.
inline const char* ListBlock(TWordReader& reader, const char* in, const char* word, const char* inEnd,
                             std::size_t limit, TSeparatorLists& lists)
{
    lists.lineEndCount = 0;
    for (; word < inEnd && lists.count < limit; word += 64) {
        const auto [tab, lineEnds, all] = reader.Read(word, inEnd);
        AddSeparators(all, static_cast<std::uint32_t>(word - in) + 1, lists.separators + lists.count);
        AddLineEnds(lineEnds, all, static_cast<std::uint32_t>(lists.count), lists.lineEnds + lists.lineEndCount);
        lists.lineEndCount += Popcount(lineEnds);
        lists.count += Popcount(all);
    }
    return word;
}

// Places the lines whose ends are listed from `next` on, each ended by line
// end entry k and starting at entry `lineFirst`; when `checked`, stops at a
// line that does not fit or that reaches the stop. Returns the first line
// end not taken. Works on copies of what it changes, which stores through
// the output would otherwise make the compiler read again and again.
template <bool checked>
inline std::size_t PlaceLines(const TRowLayout& layout, const char* in, std::size_t stop, char* outEnd,
                              const TSeparatorLists& lists, std::size_t next, std::size_t& lineFirst, TCopied& copied)
{
    const std::uint32_t* const separators = lists.separators;
    const std::size_t taken = next;
    std::size_t first = lineFirst;
    const char* lineStart = copied.in;
    char* out = copied.out;
    for (; next < lists.lineEndCount; ++next) {
        const std::size_t endEntry = lists.lineEnds[next];
        const char* lineEnd = in + separators[endEntry] - 1;
        if (checked && !Fits(out, outEnd, static_cast<std::size_t>(lineEnd - lineStart), layout)) {
            copied.outputFull = true;
            break;
        }
        out = MappedLine(layout, in, separators + first, endEntry - first, out);
        const bool crLf = EndsInCrLf(lineEnd);
        lineStart = lineEnd + 1 + crLf;
        first = endEntry + crLf;
        if (checked && static_cast<std::size_t>(lineStart - in) >= stop) {
            ++next;
            break;
        }
    }
    lineFirst = first;
    copied.in = lineStart;
    copied.out = out;
    copied.lines += next - taken;
    return next;
}

// Whether every line of the block fits what is left of the output and the
// line after each starts before the stop: then no line needs to be asked.
inline bool BlockFits(const TRowLayout& layout, const char* in, std::size_t stop, const char* outEnd,
                      const TSeparatorLists& lists, const TCopied& copied)
{
    const char* lastEnd = in + lists.separators[lists.lineEnds[lists.lineEndCount - 1]] - 1;
    const auto room = static_cast<std::size_t>(outEnd - copied.out);
    return room >= static_cast<std::size_t>(lastEnd - copied.in)
            + lists.lineEndCount * (layout.columns + layout.lineEndSize) + kCopyOutSlack
        && static_cast<std::size_t>(lastEnd + 2 - in) < stop;
}

TCopied CopyMappedLines(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                        char* outEnd, std::uint32_t* separatorList)
{
    TCopied copied{in, out, 0, false};
    if (stop == 0)
        return copied;
    TWordReader reader;
    const std::size_t kept = layout.titles + 2;
    const std::size_t limit = kSeparatorBlock + kept;
    TSeparatorLists lists{separatorList, 1, separatorList + SeparatorListHalf(layout), 0};
    lists.separators[0] = 0;
    std::size_t lineFirst = 0;
    for (const char* word = in; word < inEnd;) {
        word = ListBlock(reader, in, word, inEnd, limit, lists);
        std::size_t next = 0;
        if (lists.lineEndCount > 0 && BlockFits(layout, in, stop, outEnd, lists, copied))
            next = PlaceLines<false>(layout, in, stop, outEnd, lists, next, lineFirst, copied);
        next = PlaceLines<true>(layout, in, stop, outEnd, lists, next, lineFirst, copied);
        if (copied.outputFull || static_cast<std::size_t>(copied.in - in) >= stop)
            return copied;
        if (lists.lineEndCount == 0 && lists.count >= limit) {
            // A line of more separators than a block holds forgets those past its titles.
            lists.count = lineFirst + kept;
            continue;
        }
        // What the line not yet ended has listed moves to the front.
        std::memmove(lists.separators, lists.separators + lineFirst, (lists.count - lineFirst) * sizeof(std::uint32_t));
        lists.count -= lineFirst;
        lineFirst = 0;
    }
    return copied;
}

TCopied CopyLinesHere(const TRowLayout& layout, const char* in, const char* inEnd, std::size_t stop, char* out,
                      char* outEnd, std::uint32_t* separatorList)
{
    if (layout.wholeLines)
        return CopyWholeLines(layout, in, inEnd, stop, out, outEnd);
    return CopyMappedLines(layout, in, inEnd, stop, out, outEnd, separatorList);
}
