/*
 * Keeps a stack of emptied areas, each a set of joined row spans and sorted columns. Push adds one
 * on top and Pop removes the top, doing nothing when none is left. The queries ask whether a row
 * or cell lies in any area, or, through LastHas, in the top one only.
 */
#include "EmptiedAreas.h"

#include <algorithm>

namespace quorbel {

// Spans are sorted and those that touch joined, so that a row is found by
// one search however the rows were ordered when the area was emptied.
void TEmptiedAreas::Push(std::vector<TRowSpan> rows, std::vector<std::uint32_t> columns)
{
    std::sort(rows.begin(), rows.end(), [](const TRowSpan& a, const TRowSpan& b) { return a.first < b.first; });
    std::vector<TRowSpan> joined;
    for (const TRowSpan& span : rows) {
        // Spans are half-open: [0,5) and [5,8) touch and join into [0,8), while [0,5) and [6,8)
        // stay apart.
        if (!joined.empty() && joined.back().end >= span.first)
            joined.back().end = std::max(joined.back().end, span.end);
        else
            joined.push_back(span);
    }
    std::sort(columns.begin(), columns.end());
    areas_.push_back({std::move(joined), std::move(columns)});
}

void TEmptiedAreas::Pop()
{
    if (!areas_.empty())
        areas_.pop_back();
}

bool TEmptiedAreas::TArea::HasRow(std::uint64_t row) const
{
    // The span just before the first one starting past row is the only one that can hold it: with
    // [0,5) and [8,12), row 9 is held as 9 < 12, row 6 is not as 6 ≥ 5.
    const auto after = std::upper_bound(rows.begin(), rows.end(), row,
                                        [](std::uint64_t key, const TRowSpan& span) { return key < span.first; });
    return after != rows.begin() && row < std::prev(after)->end;
}

bool TEmptiedAreas::TArea::Has(std::uint64_t row, std::uint32_t column) const
{
    return std::binary_search(columns.begin(), columns.end(), column) && HasRow(row);
}

bool TEmptiedAreas::HasRow(std::uint64_t row) const
{
    return std::any_of(areas_.begin(), areas_.end(), [row](const TArea& area) { return area.HasRow(row); });
}

bool TEmptiedAreas::Has(std::uint64_t row, std::uint32_t column) const
{
    return std::any_of(areas_.begin(), areas_.end(), [row, column](const TArea& area) { return area.Has(row, column); });
}

bool TEmptiedAreas::LastHas(std::uint64_t row, std::uint32_t column) const
{
    return !areas_.empty() && areas_.back().Has(row, column);
}

}  // namespace quorbel
