#include "table/SortBuckets.h"

#include <algorithm>

namespace quorbel {

TSortBuckets::TSortBuckets(std::vector<TSortKey> sample, bool descending) : descending_(descending)
{
    std::sort(sample.begin(), sample.end(), [this](const TSortKey& a, const TSortKey& b) { return Before(a, b); });
    // A key that fills more of the sample than a range would becomes a
    // bound more than once, and a bucket of its own once.
    for (std::size_t range = 1; range < kRanges && !sample.empty(); ++range) {
        const TSortKey& bound = sample[range * sample.size() / kRanges];
        if (bounds_.empty() || Before(bounds_.back(), bound))
            bounds_.push_back(bound);
    }
}

std::uint8_t TSortBuckets::Of(const TSortKey& key) const
{
    const auto bound = std::lower_bound(bounds_.begin(), bounds_.end(), key,
                                        [this](const TSortKey& a, const TSortKey& b) { return Before(a, b); });
    const auto index = static_cast<std::size_t>(bound - bounds_.begin());
    const bool equal = bound != bounds_.end() && !Before(key, *bound);
    return static_cast<std::uint8_t>(2 * index + (equal ? 1 : 0));
}

std::size_t TSortBuckets::SharedTextBytes(std::size_t first, std::size_t end) const
{
    // Bucket 2 i lies above bound i - 1, and bucket 2 i + 1 is bound i.
    const std::size_t low = first / 2;
    const std::size_t high = (end - 1) / 2;
    if ((!OfOneKey(first) && low == 0) || high == bounds_.size())
        return 0;
    const TSortKey& below = bounds_[OfOneKey(first) ? low : low - 1];
    const TSortKey& above = bounds_[high];
    if (below.kind != TSortKey::TKind::Text || above.kind != TSortKey::TKind::Text)
        return 0;
    return static_cast<std::size_t>(
        std::mismatch(below.text.begin(), below.text.end(), above.text.begin(), above.text.end()).first
        - below.text.begin());
}

}  // namespace quorbel
