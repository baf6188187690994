#include "table/EmptiedAreas.h"

#include <algorithm>

namespace quorbel {

// Spans are sorted and those that touch joined, so that a row is found by
// one search however the rows were ordered when the area was emptied.
void TEmptiedAreas::Push(std::vector<TRowSpan> rows, std::vector<std::uint32_t> columns)
{
    std::sort(rows.begin(), rows.end(), [](const TRowSpan& a, const TRowSpan& b) { return a.first < b.first; });
    std::vector<TRowSpan> joined;
    for (const TRowSpan& span : rows) {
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

// Spans lie apart in order, so their ends are in order too.
bool TEmptiedAreas::TArea::HasRowIn(std::uint64_t first, std::uint64_t end) const
{
    const auto reaching = std::upper_bound(rows.begin(), rows.end(), first,
                                           [](std::uint64_t key, const TRowSpan& span) { return key < span.end; });
    return reaching != rows.end() && reaching->first < end;
}

bool TEmptiedAreas::TArea::Has(std::uint64_t row, std::uint32_t column) const
{
    return std::binary_search(columns.begin(), columns.end(), column) && HasRowIn(row, row + 1);
}

bool TEmptiedAreas::HasRowIn(std::uint64_t first, std::uint64_t end) const
{
    return std::any_of(areas_.begin(), areas_.end(),
                       [first, end](const TArea& area) { return area.HasRowIn(first, end); });
}

bool TEmptiedAreas::Has(std::uint64_t row, std::uint32_t column) const
{
    return std::any_of(areas_.begin(), areas_.end(),
                       [row, column](const TArea& area) { return area.Has(row, column); });
}

bool TEmptiedAreas::HasColumn(std::uint32_t column) const
{
    return std::any_of(areas_.begin(), areas_.end(), [column](const TArea& area) {
        return std::binary_search(area.columns.begin(), area.columns.end(), column);
    });
}

bool TEmptiedAreas::LastHas(std::uint64_t row, std::uint32_t column) const
{
    return !areas_.empty() && areas_.back().Has(row, column);
}

}  // namespace quorbel
