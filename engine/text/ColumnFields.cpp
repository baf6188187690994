/*
 * Keeps, per column, the last field added and, for the rare columns given more than one field, the
 * earlier ones in a side list. A lookup picks, for a line's field count, the highest recorded
 * field below that count. sharedReach_ is raised past every field that follows an earlier one, so
 * lines at least that long can take last_ directly.
 */
#include "text/ColumnFields.h"

#include "text/Fields.h"

#include <algorithm>

namespace quorbel {

void TColumnFields::Add(std::size_t column, std::int32_t field)
{
    std::int32_t& last = last_[column];
    // A second field moves the previous one into the shared list; fields come in ascending order,
    // so earlier stays sorted.
    if (last >= 0) {
        auto shared = std::find_if(shared_.begin(), shared_.end(),
                                   [column](const TShared& each) { return each.column == column; });
        if (shared == shared_.end())
            shared = shared_.insert(shared, TShared{column, {}});
        shared->earlier.push_back(last);
        sharedReach_ = std::max(sharedReach_, static_cast<std::size_t>(field) + 1);
    }
    last = field;
}

const TColumnFields::TShared* TColumnFields::SharedColumn(std::size_t column) const
{
    for (const TShared& shared : shared_) {
        if (shared.column == column)
            return &shared;
    }
    return nullptr;
}

std::int32_t TColumnFields::FieldIn(std::size_t column, std::size_t fieldCount) const
{
    const std::int32_t last = column < last_.size() ? last_[column] : -1;
    // A line that has the last field shows it; otherwise the largest earlier field below
    // fieldCount is taken: with earlier {2, 5}, last 9 and 7 fields, the answer is 5.
    if (last < 0 || static_cast<std::size_t>(last) < fieldCount)
        return last;
    const TShared* shared = SharedColumn(column);
    if (!shared)
        return last;
    const auto below =
        std::lower_bound(shared->earlier.begin(), shared->earlier.end(), static_cast<std::int32_t>(fieldCount));
    return below == shared->earlier.begin() ? last : *(below - 1);
}

std::int32_t TColumnFields::FieldIn(std::size_t column, std::string_view line) const
{
    // Without shared columns the field count is never needed, so the line is not scanned for tabs.
    if (shared_.empty())
        return column < last_.size() ? last_[column] : -1;
    return FieldIn(column, FieldCount(line));
}

std::span<const std::int32_t> TColumnFields::Resolved(std::size_t fieldCount, std::vector<std::int32_t>& scratch) const
{
    // Only shared columns can differ from last_, so the others are copied as they stand.
    scratch = last_;
    for (const TShared& shared : shared_)
        scratch[shared.column] = FieldIn(shared.column, fieldCount);
    return scratch;
}

}  // namespace quorbel
