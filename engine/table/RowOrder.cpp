/*
 * Keeps a table's row order either as runs of loaded lines alone or, once picked, as a shared
 * vector of 32-bit places among those runs, copied only when a holder changes it. Readers walk the
 * rows through ForRuns or ForLoadedRuns, which turn places back into runs. Edits change the places
 * while there are any, and the runs otherwise. A filtered order also holds its whole order in
 * every_, which Append and Erase replace with a changed copy, since that order is shared as const.
 * Picked and ShowingOnly map new places through the current ones, so a place names a row of runs_
 * directly.
 */
#include "table/RowOrder.h"

#include "files/Errors.h"

#include <algorithm>
#include <numeric>

namespace quorbel {

void TRowOrder::ForRuns(std::uint64_t first, std::uint64_t count, const std::function<void(const TRun&)>& each) const
{
    const std::uint64_t end = std::min(first + count, Count());
    if (!picked_) {
        if (first < end)
            for (const TRun& run : runs_.Runs(first, end - first))
                each(run);
        return;
    }
    const std::vector<std::uint32_t>& places = *picked_;
    for (std::uint64_t row = first; row < end;) {
        std::uint64_t next = row + 1;
        // Places that climb by one are consecutive rows of the runs: {5,6,7,2} gives three rows
        // from place 5, then the single row at place 2.
        while (next < end && places[next] == places[next - 1] + 1)
            ++next;
        // A lone row goes straight through At rather than through a one-row slice of the runs.
        if (next == row + 1) {
            const TRow single = runs_.At(places[row]);
            each({single.segment, single.line, 1});
        } else {
            for (const TRun& run : runs_.Runs(places[row], next - row))
                each(run);
        }
        row = next;
    }
}

// A bit a loaded row marks those wanted: at millions of rows a list of
// them, sorted, would take far longer.
void TRowOrder::ForLoadedRuns(std::uint64_t first, std::uint64_t count,
                              const std::function<void(const TRun&)>& each) const
{
    if (!picked_)
        return ForRuns(first, count, each);
    const std::uint64_t end = std::min(first + count, Count());
    // Marked by place among runs_, so the walk below finds them in loaded order: rows at places
    // {7,3,4} come out as two rows from place 3, then one at 7.
    std::vector<bool> wanted(runs_.Count());
    for (std::uint64_t row = first; row < end; ++row)
        wanted[(*picked_)[row]] = true;
    for (std::uint64_t place = 0; place < wanted.size();) {
        if (!wanted[place]) {
            ++place;
            continue;
        }
        std::uint64_t stop = place + 1;
        while (stop < wanted.size() && wanted[stop])
            ++stop;
        for (const TRun& run : runs_.Runs(place, stop - place))
            each(run);
        place = stop;
    }
}

// Rows loaded while a filter is on show, and are kept in the whole order.
void TRowOrder::Append(std::size_t segment, std::uint64_t count)
{
    if (every_) {
        // every_ is shared as const with saved copies, so the change is made on a fresh copy.
        auto every = std::make_shared<TRowOrder>(*every_);
        every->Append(segment, count);
        every_ = std::move(every);
    }
    const std::uint64_t start = runs_.Count();
    if (picked_) {
        // Checked before anything changes, so a throw leaves the order as it was.
        CheckCountable(start + count);
        std::vector<std::uint32_t>& places = OwnPicked();
        places.resize(places.size() + count);
        // The new rows take the places start to start + count - 1, which the runs give them once
        // appended below.
        std::iota(places.end() - static_cast<std::ptrdiff_t>(count), places.end(), static_cast<std::uint32_t>(start));
    }
    runs_.Append(segment, count);
}

// The rows dropped from a picked order stay among the runs, unseen, so that
// the places of the others hold.
void TRowOrder::Truncate(std::uint64_t count)
{
    if (picked_)
        OwnPicked().resize(std::min<std::uint64_t>(count, picked_->size()));
    else
        runs_.Truncate(count);
}

// Rows deleted while a filter is on go from the whole order too.
void TRowOrder::Erase(std::uint64_t first, std::uint64_t count)
{
    if (!picked_)
        return runs_.Erase(first, count);
    if (every_) {
        // Places are among runs_, which this order and its whole order both index, so the marks
        // fit every_ too.
        std::vector<bool> gone(runs_.Count());
        const std::uint64_t end = std::min(first + count, Count());
        for (std::uint64_t row = first; row < end; ++row)
            gone[(*picked_)[row]] = true;
        every_ = std::make_shared<TRowOrder>(every_->Without(gone));
    }
    std::vector<std::uint32_t>& places = OwnPicked();
    // first and count are clamped so that a range past the end erases only what exists.
    const auto begin = places.begin() + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(first, Count()));
    places.erase(begin, begin + static_cast<std::ptrdiff_t>(std::min<std::uint64_t>(count, places.end() - begin)));
}

void TRowOrder::Move(std::uint64_t from, std::uint64_t to)
{
    if (!picked_)
        return runs_.Move(from, to);
    const auto begin = OwnPicked().begin();
    // Rotation slides the rows between by one: moving 1 to 3 turns {a,b,c,d} into {a,c,d,b}.
    if (from < to)
        std::rotate(begin + static_cast<std::ptrdiff_t>(from), begin + static_cast<std::ptrdiff_t>(from + 1),
                    begin + static_cast<std::ptrdiff_t>(to + 1));
    else
        std::rotate(begin + static_cast<std::ptrdiff_t>(to), begin + static_cast<std::ptrdiff_t>(from),
                    begin + static_cast<std::ptrdiff_t>(from + 1));
}

std::vector<std::uint32_t>& TRowOrder::OwnPicked()
{
    // Copy on write: a vector still held by another order, such as an undo step's copy, is copied
    // before it is changed.
    if (picked_.use_count() > 1)
        picked_ = Places(*picked_);
    return *picked_;
}

void TRowOrder::Clear()
{
    runs_.Clear();
    picked_.reset();
    every_.reset();
}

TRowOrder TRowOrder::ShowingOnly(std::vector<std::uint32_t> rows) const
{
    TRowOrder order = Every().Picked(std::move(rows));
    // A filter on a filter keeps the first whole order, not the filtered one.
    order.every_ = every_ ? every_ : std::make_shared<const TRowOrder>(*this);
    return order;
}

// The places of the rows that stay, in their order; the runs stay whole.
TRowOrder TRowOrder::Without(const std::vector<bool>& gone) const
{
    std::vector<std::uint32_t> kept;
    for (std::uint64_t row = 0; row < Count(); ++row) {
        const std::uint64_t place = picked_ ? (*picked_)[row] : row;
        if (!gone[place])
            kept.push_back(static_cast<std::uint32_t>(place));
    }
    TRowOrder order;
    order.runs_ = runs_;
    order.picked_ = Places(std::move(kept));
    return order;
}

// Places among this order become places among the runs where they stand; a
// filter's whole order stays as it was.
TRowOrder TRowOrder::AsLoaded() const
{
    TRowOrder loaded;
    loaded.runs_ = runs_;
    return loaded;
}

std::vector<std::uint32_t> TRowOrder::PlacesOfLoaded() const
{
    std::vector<std::uint32_t> placeOf;
    if (!picked_)
        return placeOf;
    // UINT32_MAX marks loaded rows that have no place in this order.
    placeOf.assign(runs_.Count(), UINT32_MAX);
    for (std::uint64_t place = 0; place < picked_->size(); ++place)
        placeOf[(*picked_)[place]] = static_cast<std::uint32_t>(place);
    return placeOf;
}

TRowOrder TRowOrder::Picked(std::vector<std::uint32_t> rows) const
{
    CheckCountable(runs_.Count());
    TRowOrder order;
    order.runs_ = runs_;
    // The given rows count in this order, so they are mapped through its places into places among
    // runs_.
    if (picked_)
        for (std::uint32_t& row : rows)
            row = (*picked_)[row];
    order.picked_ = Places(std::move(rows));
    order.every_ = every_;
    return order;
}

void TRowOrder::CheckCountable(std::uint64_t rows)
{
    // Places are uint32_t, so rows up to UINT32_MAX + 1 can each be given one.
    if (rows > std::uint64_t{UINT32_MAX} + 1)
        throw EQuorbelError("The table has more rows than can be put in another order: at most 4,294,967,296.");
}

}  // namespace quorbel
