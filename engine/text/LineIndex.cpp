#include "text/LineIndex.h"

#include "text/LineBreaks.h"

namespace quorbel {

// Sixteen bytes at a time, every break of a block taken from its bit mask:
// short lines cost no call each. The LF of a CR LF is skipped as lying before
// the line it would end; a CR as the last byte read waits for the next byte.
void TLineIndex::Scan(const char* bytes, std::uint64_t available, bool atEnd)
{
    for (std::uint64_t block = scanFrom_; block < available; block += 16) {
        unsigned mask = LineBreakMask(bytes + block);
        if (available - block < 16)
            mask &= (1u << (available - block)) - 1;
        for (; mask != 0; mask &= mask - 1) {
            const std::uint64_t at = block + static_cast<unsigned>(__builtin_ctz(mask));
            if (at < lineStart_)
                continue;
            std::uint64_t next = at + 1;
            if (bytes[at] == '\r') {
                if (at + 1 < available)
                    next += bytes[at + 1] == '\n';
                else if (!atEnd) {
                    scanFrom_ = at;
                    return;
                }
            }
            AddLine(lineStart_);
            lineStart_ = next;
        }
    }
    scanFrom_ = available;
    if (!atEnd)
        return;
    if (lineStart_ < available)
        AddLine(lineStart_);
    if (inGroup_ > 0)
        CloseGroup(available);
}

void TLineIndex::AddLine(std::uint64_t start)
{
    if (inGroup_ == kGroupLines)
        CloseGroup(start);
    group_[inGroup_++] = start;
    ++count_;
}

void TLineIndex::CloseGroup(std::uint64_t end)
{
    if (end - group_[0] <= kWideGroup) {
        groups_.push_back(group_[0]);
    } else {
        groups_.push_back(kWide | wideStarts_.size());
        wideStarts_.insert(wideStarts_.end(), group_.begin(), group_.begin() + static_cast<std::ptrdiff_t>(inGroup_));
    }
    inGroup_ = 0;
}

TLineIndex::TPlace TLineIndex::Locate(std::size_t index) const
{
    const std::uint64_t group = groups_[index / kGroupLines];
    const std::size_t skip = index % kGroupLines;
    if (group & kWide)
        return {wideStarts_[(group & ~kWide) + skip], 0};
    return {group, skip};
}

}  // namespace quorbel
