#include "table/DuplicateRows.h"

#include "files/Errors.h"
#include "table/RowOrder.h"
#include "table/RowReader.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <span>
#include <string_view>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

constexpr std::uint64_t kRowsBetweenProgress = 1 << 16;
constexpr std::uint64_t kComparesBetweenProgress = 1 << 20;

// The upper half of a 64-bit hash, where the multiplications have mixed in
// every cell. Four bytes tell most rows of a table apart; those that share
// them are compared.
std::uint32_t RowHash(std::span<const std::string_view> cells)
{
    std::uint64_t hash = cells.size();
    for (const std::string_view cell : cells)
        hash = (hash ^ std::hash<std::string_view>()(cell)) * 0x9E3779B97F4A7C15ull;
    return static_cast<std::uint32_t>(hash >> 32);
}

// A row's hash above its place: sorted, rows of one hash come together in
// their order, at eight bytes a row.
std::uint64_t HashedRow(std::uint32_t hash, std::uint64_t row) { return std::uint64_t{hash} << 32 | row; }
std::uint32_t HashOf(std::uint64_t hashed) { return static_cast<std::uint32_t>(hashed >> 32); }
std::uint32_t RowOf(std::uint64_t hashed) { return static_cast<std::uint32_t>(hashed); }

bool SameCells(std::span<const std::string_view> a, std::span<const std::string_view> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

// Within a group of one hash, each row is compared with the rows kept
// before it: mostly the one. Many duplicates take many reads from all over
// the table, so the progress goes on here too.
template <typename TTell>
std::vector<bool> Duplicates(const TMergedTable& table, const std::vector<std::uint64_t>& hashed, const TTell& tell)
{
    const std::uint64_t rows = hashed.size();
    std::vector<bool> duplicate(rows);
    TRowReader reader(table);
    TRowReader other(table);
    std::vector<std::uint32_t> kept;
    for (std::size_t start = 0, told = 0; start < hashed.size();) {
        if (start >= told) {
            tell(rows + rows / 2 + start / 2);
            told = start + kRowsBetweenProgress;
        }
        std::size_t end = start + 1;
        while (end < hashed.size() && HashOf(hashed[end]) == HashOf(hashed[start]))
            ++end;
        kept.assign(1, RowOf(hashed[start]));
        for (std::size_t i = start + 1; i < end; ++i) {
            const std::uint32_t row = RowOf(hashed[i]);
            const auto cells = reader.DataCells(static_cast<Index>(row) + 1);
            const bool same = std::any_of(kept.begin(), kept.end(), [&](std::uint32_t earlier) {
                return SameCells(cells, other.DataCells(static_cast<Index>(earlier) + 1));
            });
            if (same)
                duplicate[row] = true;
            else
                kept.push_back(row);
        }
        start = end;
    }
    return duplicate;
}

// The rows' hashes above their places, sorted, at eight bytes a row.
template <typename TTell>
std::vector<std::uint64_t> SortedHashes(const TMergedTable& table, std::uint64_t rows, const TTell& tell)
{
    std::vector<std::uint64_t> hashed(rows);
    // Read as they lie in memory, not in a sorted table's order.
    const TLoadedWalk walk(table.RowOrder());
    TRowReader reader(table, walk.Loaded());
    std::uint64_t seen = 0;
    walk.ForEach([&](std::uint64_t place, std::uint64_t loaded) {
        if (seen++ % kRowsBetweenProgress == 0)
            tell(seen);
        hashed[place] = HashedRow(RowHash(reader.DataCells(static_cast<Index>(loaded + 1))), place);
    });
    std::uint64_t compares = 0;
    std::sort(hashed.begin(), hashed.end(), [&](std::uint64_t a, std::uint64_t b) {
        if (++compares % kComparesBetweenProgress == 0)
            tell(rows + std::min(rows / 2, compares / std::max<std::uint64_t>(1, std::bit_width(rows))));
        return a < b;
    });
    return hashed;
}

}  // namespace

std::vector<std::uint32_t> RowsWithoutDuplicates(const TMergedTable& table, const TWorkProgress& progress)
{
    const auto rows = static_cast<std::uint64_t>(table.RowCount() - 1);
    TRowOrder::CheckCountable(rows);
    const auto tell = [&](std::uint64_t done) {
        if (progress && !progress(done, 2 * rows))
            throw EWorkStopped();
    };
    // The hashes are let go before the order is made, to its size.
    const std::vector<bool> duplicate = Duplicates(table, SortedHashes(table, rows, tell), tell);
    std::vector<std::uint32_t> order;
    order.reserve(rows - static_cast<std::uint64_t>(std::count(duplicate.begin(), duplicate.end(), true)));
    for (std::uint64_t row = 0; row < rows; ++row)
        if (!duplicate[row])
            order.push_back(static_cast<std::uint32_t>(row));
    tell(2 * rows);
    return order;
}

}  // namespace quorbel
