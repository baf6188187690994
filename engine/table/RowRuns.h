#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel {

// The order of a table's data rows as a list of runs, each run some lines of
// one block in their order. Appending a block adds one run and moving a row
// splits at most two, so millions of rows cost nothing each and a move costs
// the number of runs, not of rows.
class TRowRuns {
public:
    struct TRow {
        std::size_t segment;
        std::uint64_t line;
    };
    struct TRun {
        std::size_t segment;
        std::uint64_t firstLine;
        std::uint64_t count;
    };

    std::uint64_t Count() const { return ends_.empty() ? 0 : ends_.back(); }
    // Row `row`, counted from 0.
    TRow At(std::uint64_t row) const;
    // Rows `first` to `first + count - 1`, as the runs or parts of runs
    // they make up, in their order.
    std::vector<TRun> Runs(std::uint64_t first, std::uint64_t count) const;

    // Lines 0 to count - 1 of a block, below the rows there are.
    void Append(std::size_t segment, std::uint64_t count);
    // Drops the rows from `count` on.
    void Truncate(std::uint64_t count);
    // Drops rows `first` to `first + count - 1`, the rows below moving up.
    void Erase(std::uint64_t first, std::uint64_t count);
    // Takes row `from` out and puts it in at `to`, the rows between moving
    // by one.
    void Move(std::uint64_t from, std::uint64_t to);
    void Clear();

private:
    std::size_t RunAt(std::uint64_t row) const;
    std::uint64_t RunStart(std::size_t run) const { return run == 0 ? 0 : ends_[run - 1]; }
    std::size_t SplitAt(std::uint64_t row);
    void JoinNeighbours();
    void Recount();

    std::vector<TRun> runs_;
    std::vector<std::uint64_t> ends_;  // rows up to the end of each run
};

}  // namespace quorbel
