/*
 * Keeps a table's row order as runs of consecutive lines of one segment, with ends_ holding
 * running totals of the run counts so that a row is found by binary search. SplitAt cuts a run so
 * that a position begins one, keeping both vectors in step. Erase and Move edit runs_ alone, join
 * runs that became consecutive again, then rebuild ends_ with Recount.
 */
#include "table/RowRuns.h"

#include <algorithm>

namespace quorbel {

TRowRuns::TRow TRowRuns::At(std::uint64_t row) const
{
    const std::size_t run = RunAt(row);
    return {runs_[run].segment, runs_[run].firstLine + (row - RunStart(run))};
}

std::vector<TRowRuns::TRun> TRowRuns::Runs(std::uint64_t first, std::uint64_t count) const
{
    std::vector<TRun> runs;
    const std::uint64_t end = std::min(first + count, Count());
    for (std::size_t run = RunAt(first); run < runs_.size() && RunStart(run) < end; ++run) {
        const std::uint64_t from = std::max(first, RunStart(run));
        const std::uint64_t to = std::min(end, ends_[run]);
        runs.push_back({runs_[run].segment, runs_[run].firstLine + (from - RunStart(run)), to - from});
    }
    return runs;
}

void TRowRuns::Append(std::size_t segment, std::uint64_t count)
{
    if (count == 0)
        return;
    runs_.push_back({segment, 0, count});
    // Count() still gives the old total here, so the new end is that total plus count.
    ends_.push_back(Count() + count);
}

void TRowRuns::Truncate(std::uint64_t count)
{
    if (count >= Count())
        return;
    // The returned index is the first run dropped; the ends before it stay right, being running
    // totals.
    const std::size_t keep = SplitAt(count);
    runs_.resize(keep);
    ends_.resize(keep);
}

void TRowRuns::Erase(std::uint64_t first, std::uint64_t count)
{
    const std::size_t begin = SplitAt(first);
    const std::size_t end = SplitAt(first + count);
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(begin), runs_.begin() + static_cast<std::ptrdiff_t>(end));
    JoinNeighbours();
    Recount();
}

// A row moved back where it came from leaves its runs joined again, so that
// moves the user undoes leave no trace.
void TRowRuns::Move(std::uint64_t from, std::uint64_t to)
{
    // Splitting after the row first leaves it a run of one, at the index the second split returns.
    SplitAt(from + 1);
    const std::size_t taken = SplitAt(from);
    const TRun row = runs_[taken];
    runs_.erase(runs_.begin() + static_cast<std::ptrdiff_t>(taken));
    // SplitAt reads ends_, so they must match the shortened list before `to` is found; `to` counts
    // places with the row already taken out.
    Recount();
    const std::size_t place = SplitAt(to);
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(place), row);
    JoinNeighbours();
    Recount();
}

void TRowRuns::Clear()
{
    runs_.clear();
    ends_.clear();
}

std::size_t TRowRuns::RunAt(std::uint64_t row) const
{
    // Finds the first run whose end exceeds row: row 5 with ends {5,8} is in run 1.
    return static_cast<std::size_t>(std::upper_bound(ends_.begin(), ends_.end(), row) - ends_.begin());
}

// Makes a run begin at `row` (or the list end there) and says which.
std::size_t TRowRuns::SplitAt(std::uint64_t row)
{
    if (row >= Count())
        return runs_.size();
    const std::size_t run = RunAt(row);
    const std::uint64_t offset = row - RunStart(run);
    if (offset == 0)
        return run;
    TRun tail = runs_[run];
    tail.firstLine += offset;
    tail.count -= offset;
    runs_[run].count = offset;
    runs_.insert(runs_.begin() + static_cast<std::ptrdiff_t>(run) + 1, tail);
    // The head's end goes in before the old end, which stays as the tail's end.
    ends_.insert(ends_.begin() + static_cast<std::ptrdiff_t>(run), RunStart(run) + offset);
    return run + 1;
}

void TRowRuns::JoinNeighbours()
{
    std::vector<TRun> joined;
    joined.reserve(runs_.size());
    for (const TRun& run : runs_) {
        if (!joined.empty() && joined.back().segment == run.segment
            && joined.back().firstLine + joined.back().count == run.firstLine)
            joined.back().count += run.count;
        else
            joined.push_back(run);
    }
    runs_ = std::move(joined);
}

void TRowRuns::Recount()
{
    ends_.resize(runs_.size());
    std::uint64_t end = 0;
    for (std::size_t i = 0; i < runs_.size(); ++i)
        ends_[i] = end += runs_[i].count;
}

}  // namespace quorbel
