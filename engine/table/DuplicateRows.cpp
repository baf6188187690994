#include "table/DuplicateRows.h"

#include "files/Errors.h"
#include "table/RowOrder.h"
#include "table/RowReader.h"

#include <algorithm>
#include <functional>
#include <span>
#include <string_view>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

constexpr std::uint64_t kRowsBetweenProgress = 1 << 16;

struct THashedRow {
    std::uint64_t hash;
    std::uint32_t row;
};

std::uint64_t RowHash(std::span<const std::string_view> cells)
{
    std::uint64_t hash = cells.size();
    for (const std::string_view cell : cells)
        hash = (hash ^ std::hash<std::string_view>()(cell)) * 0x9E3779B97F4A7C15ull;
    return hash;
}

bool SameCells(std::span<const std::string_view> a, std::span<const std::string_view> b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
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
    TRowReader reader(table);
    std::vector<THashedRow> hashed(rows);
    for (std::uint64_t row = 0; row < rows; ++row) {
        if (row % kRowsBetweenProgress == 0)
            tell(row);
        hashed[row] = {RowHash(reader.DataCells(static_cast<Index>(row + 1))), static_cast<std::uint32_t>(row)};
    }
    std::sort(hashed.begin(), hashed.end(), [](const THashedRow& a, const THashedRow& b) {
        return a.hash != b.hash ? a.hash < b.hash : a.row < b.row;
    });
    tell(rows + rows / 2);
    // Within a group of one hash, each row is compared with the rows kept
    // before it: mostly the one.
    std::vector<bool> duplicate(rows);
    TRowReader other(table);
    std::vector<std::uint32_t> kept;
    for (std::size_t start = 0; start < hashed.size();) {
        std::size_t end = start + 1;
        while (end < hashed.size() && hashed[end].hash == hashed[start].hash)
            ++end;
        kept.assign(1, hashed[start].row);
        for (std::size_t i = start + 1; i < end; ++i) {
            const std::uint32_t row = hashed[i].row;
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
    hashed = {};
    std::vector<std::uint32_t> order;
    for (std::uint64_t row = 0; row < rows; ++row)
        if (!duplicate[row])
            order.push_back(static_cast<std::uint32_t>(row));
    tell(2 * rows);
    return order;
}

}  // namespace quorbel
