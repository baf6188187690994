/*
 * Turns cells into sort keys and orders them, with empty cells last in either direction.
 */
#include "table/SortKey.h"

#include "table/CellOrder.h"

namespace quorbel {

TSortKey CellSortKey(std::string_view cell, const TCollationKey& collationKey)
{
    if (cell.empty())
        return {};
    if (const std::optional<double> number = CellNumber(cell))
        return {TSortKey::TKind::Number, *number, {}};
    return {TSortKey::TKind::Text, 0, collationKey(cell)};
}

bool SortKeyBefore(const TSortKey& a, const TSortKey& b, bool descending)
{
    using TKind = TSortKey::TKind;
    // True only when b alone is empty, so two empty keys are equal.
    if (a.kind == TKind::Empty || b.kind == TKind::Empty)
        return a.kind != TKind::Empty && b.kind == TKind::Empty;
    // Numbers come before texts ascending; descending, a Number against a Text gives (0 < 1) !=
    // true, which is false, so the text goes first.
    if (a.kind != b.kind)
        return (a.kind < b.kind) != descending;
    if (a.kind == TKind::Number)
        return descending ? b.number < a.number : a.number < b.number;
    return descending ? b.text < a.text : a.text < b.text;
}

}  // namespace quorbel
