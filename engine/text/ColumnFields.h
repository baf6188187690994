#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace quorbel {

// Which field of a file's lines each column of a table shows. A column is
// mostly filled by one field, or by none (-1). After " (Copy)" marking, two
// titles of one file can still land in one column (X (Copy), X, x: the third
// becomes x (Copy)); such a column shows, in each line, the last of its
// fields that the line actually has, as setting the cells field by field
// from left to right would leave it.
class TColumnFields {
public:
    TColumnFields() = default;
    explicit TColumnFields(std::size_t columns) : last_(columns, -1) {}

    // Fields must be added in ascending order.
    void Add(std::size_t column, std::int32_t field);

    std::size_t Size() const { return last_.size(); }
    // The last field of each column: what a line that has all of them shows.
    std::span<const std::int32_t> Last() const { return last_; }
    // The field a column shows in a line of `fieldCount` fields, or -1.
    std::int32_t FieldIn(std::size_t column, std::size_t fieldCount) const;
    // The same for a line itself.
    std::int32_t FieldIn(std::size_t column, std::string_view line) const;
    // The field of every column in a line of `fieldCount` fields; Last()
    // unless the line is too short for a shared column, when `scratch` holds
    // the answer.
    std::span<const std::int32_t> ForLine(std::size_t fieldCount, std::vector<std::int32_t>& scratch) const
    {
        if (fieldCount >= sharedReach_)
            return last_;
        return Resolved(fieldCount, scratch);
    }
    // Lines with at least this many fields show Last().
    std::size_t SharedReach() const { return sharedReach_; }
    // Column i of the result is column from[i] of this one; positions past
    // the end map to no field.
    template <typename TIndex>
    TColumnFields Gathered(std::span<const TIndex> from) const;

private:
    struct TShared {
        std::size_t column;
        std::vector<std::int32_t> earlier;  // ascending, all below the column's last field
    };
    const TShared* SharedColumn(std::size_t column) const;
    std::span<const std::int32_t> Resolved(std::size_t fieldCount, std::vector<std::int32_t>& scratch) const;

    std::vector<std::int32_t> last_;
    std::vector<TShared> shared_;  // rare: few columns, found by a linear search
    // Lines with at least this many fields show the last field everywhere.
    std::size_t sharedReach_ = 0;
};

template <typename TIndex>
TColumnFields TColumnFields::Gathered(std::span<const TIndex> from) const
{
    TColumnFields result(from.size());
    for (std::size_t i = 0; i < from.size(); ++i) {
        const auto old = static_cast<std::size_t>(from[i]);
        if (old >= last_.size() || last_[old] < 0)
            continue;
        if (const TShared* shared = SharedColumn(old)) {
            for (const std::int32_t field : shared->earlier)
                result.Add(i, field);
        }
        result.Add(i, last_[old]);
    }
    return result;
}

}  // namespace quorbel
