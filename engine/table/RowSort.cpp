#include "table/RowSort.h"

#include "files/Errors.h"
#include "table/KeyedRows.h"
#include "table/RowReader.h"
#include "table/SortBuckets.h"

#include <algorithm>
#include <bit>
#include <optional>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

constexpr std::uint64_t kRowsBetweenProgress = 1 << 16;
constexpr std::uint64_t kComparesBetweenProgress = 1 << 20;
// Keys read from all over the table to cut it into buckets.
constexpr std::uint64_t kSampleSize = 64 * TSortBuckets::kRanges;

// A table whose keys do not fit the memory at once is cut into buckets
// first, a byte a row, and sorted a share of buckets at a time, each share
// reading its rows' cells again.
class TRowSorter {
public:
    TRowSorter(const TMergedTable& table, Index c, bool descending, const TCollationKey& collationKey,
               const TWorkProgress& progress)
        : table_(table), walk_(table.RowOrder()), c_(c), descending_(descending), collationKey_(collationKey),
          progress_(progress), rows_(static_cast<std::uint64_t>(table.RowCount() - 1))
    {
    }

    std::vector<std::uint32_t> Sorted(std::uint64_t keyMemory);

private:
    // Buckets [first, end) and the rows in them.
    struct TShare {
        std::size_t first;
        std::size_t end;
        std::uint64_t rows;
    };

    void Tell(std::uint64_t done) const
    {
        if (progress_ && !progress_(done, total_))
            throw EWorkStopped();
    }
    // The comparison, with the progress told now and then: a sort of
    // millions of texts takes seconds.
    auto Told(std::uint64_t doneBefore, std::uint64_t rows)
    {
        return [this, doneBefore, rows](auto less) {
            return [this, doneBefore, rows, less](const auto& a, const auto& b) {
                if (++compares_ % kComparesBetweenProgress == 0)
                    Tell(doneBefore
                         + std::min<std::uint64_t>(rows, compares_ / std::max<std::uint64_t>(1, std::bit_width(rows))));
                return less(a, b);
            };
        };
    }
    TSortKey Key(TRowReader& reader, std::uint64_t row) const
    {
        return CellSortKey(reader.Cell(static_cast<Index>(row + 1), c_), collationKey_);
    }
    std::vector<TSortKey> Sample() const;
    void CutIntoBuckets(std::vector<TSortKey> sample);
    std::vector<TShare> Shares(std::uint64_t keyMemory) const;
    void Place(const TShare& share, std::uint64_t placedBefore, std::vector<std::uint32_t>& order);
    void KeepPresentOrder(const TShare& share, const std::vector<std::uint64_t>& ends,
                          std::vector<std::uint32_t>& order) const;

    const TMergedTable& table_;
    // The rows are read as they lie in memory.
    const TLoadedWalk walk_;
    const Index c_;
    const bool descending_;
    const TCollationKey& collationKey_;
    const TWorkProgress& progress_;
    const std::uint64_t rows_;
    std::uint64_t total_ = 0;
    std::uint64_t doneBeforeShares_ = 0;
    std::uint64_t compares_ = 0;
    // Without buckets, every row is in bucket 0.
    std::optional<TSortBuckets> buckets_;
    std::vector<std::uint8_t> bucketOf_;
    std::vector<std::uint64_t> bucketRows_{0};
    std::vector<std::uint64_t> bucketKeyBytes_{0};
};

std::vector<TSortKey> TRowSorter::Sample() const
{
    TRowReader reader(table_);
    std::vector<TSortKey> sample;
    const std::uint64_t size = std::min(rows_, kSampleSize);
    for (std::uint64_t i = 0; i < size; ++i)
        sample.push_back(Key(reader, (2 * i + 1) * rows_ / (2 * size)));
    return sample;
}

void TRowSorter::CutIntoBuckets(std::vector<TSortKey> sample)
{
    buckets_.emplace(std::move(sample), descending_);
    bucketOf_.resize(rows_);
    bucketRows_.assign(buckets_->Count(), 0);
    bucketKeyBytes_.assign(buckets_->Count(), 0);
    TRowReader reader(table_, walk_.Loaded());
    std::uint64_t seen = 0;
    walk_.ForEach([&](std::uint64_t place, std::uint64_t loaded) {
        if (seen++ % kRowsBetweenProgress == 0)
            Tell(seen);
        const TSortKey key = Key(reader, loaded);
        const std::uint8_t bucket = buckets_->Of(key);
        bucketOf_[place] = bucket;
        ++bucketRows_[bucket];
        if (!TSortBuckets::OfOneKey(bucket))
            bucketKeyBytes_[bucket] += TKeyedRows::Bytes(key);
    });
}

// Neighbouring buckets whose keys fit the memory together, or one bucket.
std::vector<TRowSorter::TShare> TRowSorter::Shares(std::uint64_t keyMemory) const
{
    std::vector<TShare> shares;
    std::uint64_t bytes = 0;
    for (std::size_t bucket = 0; bucket < bucketRows_.size(); ++bucket) {
        if (shares.empty() || bytes + bucketKeyBytes_[bucket] > keyMemory) {
            shares.push_back({bucket, bucket, 0});
            bytes = 0;
        }
        shares.back().end = bucket + 1;
        shares.back().rows += bucketRows_[bucket];
        bytes += bucketKeyBytes_[bucket];
    }
    return shares;
}

// Rows of a bucket of one key go to their places as they are met; the
// others are sorted together and then dealt out to their buckets' places.
void TRowSorter::Place(const TShare& share, std::uint64_t placedBefore, std::vector<std::uint32_t>& order)
{
    std::vector<std::uint64_t> next(share.end - share.first);
    for (std::uint64_t place = placedBefore, bucket = share.first; bucket < share.end; ++bucket) {
        next[bucket - share.first] = place;
        place += bucketRows_[bucket];
    }
    const std::uint64_t doneBefore = doneBeforeShares_ + 2 * placedBefore;
    compares_ = 0;
    TKeyedRows keyed(buckets_ ? buckets_->SharedTextBytes(share.first, share.end) : 0, share.rows);
    TRowReader reader(table_, walk_.Loaded());
    std::uint64_t seen = 0;
    walk_.ForEach([&](std::uint64_t place, std::uint64_t loaded) {
        if (seen++ % kRowsBetweenProgress == 0)
            Tell(doneBefore + seen * share.rows / rows_);
        const std::size_t bucket = bucketOf_.empty() ? 0 : bucketOf_[place];
        if (bucket < share.first || bucket >= share.end)
            return;
        if (TSortBuckets::OfOneKey(bucket))
            order[next[bucket - share.first]++] = static_cast<std::uint32_t>(place);
        else
            keyed.Add(static_cast<std::uint32_t>(place), Key(reader, loaded));
    });
    KeepPresentOrder(share, next, order);
    keyed.Sort(descending_, Told(doneBefore + share.rows, share.rows));
    // The sorted rows fill the places of the share's ranges in turn.
    std::size_t range = share.first;
    std::uint64_t place = 0;
    std::uint64_t left = 0;
    keyed.Take(descending_, [&](std::uint32_t row) {
        for (; left == 0; ++range) {
            if (!TSortBuckets::OfOneKey(range)) {
                place = next[range - share.first];
                left = bucketRows_[range];
            }
        }
        order[place++] = row;
        --left;
    });
}

// The rows of a bucket of one key came in their loaded order, and go in
// the order they are in now.
void TRowSorter::KeepPresentOrder(const TShare& share, const std::vector<std::uint64_t>& ends,
                                  std::vector<std::uint32_t>& order) const
{
    for (std::size_t bucket = share.first; bucket < share.end; ++bucket) {
        if (!TSortBuckets::OfOneKey(bucket))
            continue;
        const auto end = order.begin() + static_cast<std::ptrdiff_t>(ends[bucket - share.first]);
        const auto begin = end - static_cast<std::ptrdiff_t>(bucketRows_[bucket]);
        if (!std::is_sorted(begin, end))
            std::sort(begin, end);
    }
}

std::vector<std::uint32_t> TRowSorter::Sorted(std::uint64_t keyMemory)
{
    TRowOrder::CheckCountable(rows_);
    std::vector<TSortKey> sample = Sample();
    // What the sample's keys take tells what every row's would.
    std::uint64_t sampleBytes = 0;
    for (const TSortKey& key : sample)
        sampleBytes += TKeyedRows::Bytes(key);
    const bool cut = !sample.empty() && sampleBytes * rows_ / sample.size() > keyMemory;
    doneBeforeShares_ = cut ? rows_ : 0;
    total_ = doneBeforeShares_ + 2 * rows_;
    if (cut)
        CutIntoBuckets(std::move(sample));
    else
        bucketRows_ = {rows_};
    std::vector<std::uint32_t> order(rows_);
    std::uint64_t placed = 0;
    for (const TShare& share : Shares(keyMemory)) {
        Place(share, placed, order);
        placed += share.rows;
    }
    Tell(total_);
    return order;
}

}  // namespace

std::uint64_t SortMemory(std::uint64_t rows) { return std::max<std::uint64_t>(64 << 20, 3 * rows); }

std::vector<std::uint32_t> SortedRows(const TMergedTable& table, TMergedTable::Index c, bool descending,
                                      const TCollationKey& collationKey, const TWorkProgress& progress,
                                      std::uint64_t keyMemory)
{
    return TRowSorter(table, c, descending, collationKey, progress).Sorted(keyMemory);
}

}  // namespace quorbel
