#pragma once

#include "table/RowRuns.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace quorbel {

// The order in which a table shows its data rows. As loaded and moved, the
// rows are runs of lines (see TRowRuns); once sorted or thinned out, they
// are a list of places among those runs, four bytes a row, which exists
// only while the table is out of its loaded order. An order is a value: a
// copy kept is the way back to it.
//
// A filter shows some rows of an order: the order shown then keeps the
// whole one beside it, for the save, which writes every row.
class TRowOrder {
public:
    using TRow = TRowRuns::TRow;
    using TRun = TRowRuns::TRun;

    std::uint64_t Count() const { return picked_ ? picked_->size() : runs_.Count(); }
    // Row `row`, counted from 0.
    TRow At(std::uint64_t row) const { return runs_.At(picked_ ? (*picked_)[row] : row); }
    // Rows `first` to `first + count - 1`, in their order, as runs of
    // consecutive lines of one block: long ones as loaded, rows of one where
    // the order has been shuffled.
    void ForRuns(std::uint64_t first, std::uint64_t count, const std::function<void(const TRun&)>& each) const;
    // The same rows in their loaded order, moves aside, as runs as long as
    // they are there: few for many rows, however shuffled.
    void ForLoadedRuns(std::uint64_t first, std::uint64_t count, const std::function<void(const TRun&)>& each) const;
    // Whether the rows are in their loaded order, but for moves.
    bool Loaded() const { return !picked_; }
    // Whether this order shows only the rows a filter let through.
    bool Filtering() const { return every_ != nullptr; }
    // The whole order a filter shows part of; this one without a filter.
    const TRowOrder& Every() const { return every_ ? *every_ : *this; }

    // The rows as loaded and moved, those this order leaves out among them.
    TRowOrder AsLoaded() const;
    // For each row of AsLoaded(), its place in this order: UINT32_MAX for
    // none where this order leaves rows out. Nothing while in the loaded
    // order.
    std::vector<std::uint32_t> PlacesOfLoaded() const;

    void Append(std::size_t segment, std::uint64_t count);
    void Truncate(std::uint64_t count);
    void Erase(std::uint64_t first, std::uint64_t count);
    void Move(std::uint64_t from, std::uint64_t to);
    void Clear();
    // Only the rows at the places `rows`, in that order; raises
    // EQuorbelError for a table of more rows than four bytes count.
    TRowOrder Picked(std::vector<std::uint32_t> rows) const;
    // Shows only the rows at the places `rows` of Every(), in that order.
    TRowOrder ShowingOnly(std::vector<std::uint32_t> rows) const;
    // Raises that EQuorbelError where rows are too many to be picked.
    static void CheckCountable(std::uint64_t rows);

private:
    TRowOrder Without(const std::vector<bool>& gone) const;
    std::vector<std::uint32_t>& OwnPicked();
    static std::shared_ptr<std::vector<std::uint32_t>> Places(std::vector<std::uint32_t> places)
    {
        return std::make_shared<std::vector<std::uint32_t>>(std::move(places));
    }

    TRowRuns runs_;
    // Shared with the copies of this order, the undo steps' among them,
    // until one of them changes: a copy of millions of places takes the
    // window's thread a while.
    std::shared_ptr<std::vector<std::uint32_t>> picked_;
    // Shared with the copies kept for undoing, as it does not change.
    std::shared_ptr<const TRowOrder> every_;
};

// The rows of an order in the order they were loaded and moved, each with
// its place in the order: a sorted table's rows are read fastest so, each
// line after the one before, not from all over memory. Four bytes a row
// while the order is not the loaded one.
class TLoadedWalk {
public:
    explicit TLoadedWalk(const TRowOrder& order)
        : loaded_(order.AsLoaded()), placeOf_(order.PlacesOfLoaded()), count_(order.Count())
    {
    }

    // The order to read the rows in: `loaded` of ForEach counts in it.
    const TRowOrder& Loaded() const { return loaded_; }

    // Calls each(place, loaded) for every row of the order.
    template <typename TEach>
    void ForEach(TEach each) const
    {
        if (placeOf_.empty()) {
            for (std::uint64_t row = 0; row < count_; ++row)
                each(row, row);
            return;
        }
        // Where every row is in the order, each slot holds a place, and the
        // mark of an absent row can be one.
        const bool everyRow = count_ == placeOf_.size();
        for (std::uint64_t loaded = 0; loaded < placeOf_.size(); ++loaded)
            if (everyRow || placeOf_[loaded] != UINT32_MAX)
                each(std::uint64_t{placeOf_[loaded]}, loaded);
    }

private:
    TRowOrder loaded_;
    std::vector<std::uint32_t> placeOf_;
    std::uint64_t count_;
};

}  // namespace quorbel
