#pragma once

#include "table/SortKey.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel {

// Cuts the keys of a sort, by a sample of them, into buckets that follow
// one another in the sort's order: a range of keys between two keys of the
// sample, or one key that the sample holds often. Sorting a table a few
// buckets at a time keeps only their rows' keys at once; a bucket of one
// key needs none, its rows keeping their order.
class TSortBuckets {
public:
    // At most 255 buckets, so that a row's bucket takes one byte.
    static constexpr std::size_t kRanges = 64;

    TSortBuckets(std::vector<TSortKey> sample, bool descending);

    std::size_t Count() const { return 2 * bounds_.size() + 1; }
    std::uint8_t Of(const TSortKey& key) const;
    static bool OfOneKey(std::size_t bucket) { return bucket % 2 == 1; }
    // How many bytes every text key of buckets [first, end) begins with
    // alike: those the keys around them share.
    std::size_t SharedTextBytes(std::size_t first, std::size_t end) const;

private:
    bool Before(const TSortKey& a, const TSortKey& b) const { return SortKeyBefore(a, b, descending_); }

    bool descending_;
    // Different keys in the sort's order; bucket 2 i + 1 holds the keys
    // equal to bound i, bucket 2 i those between it and the one before.
    std::vector<TSortKey> bounds_;
};

}  // namespace quorbel
