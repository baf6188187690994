#pragma once

#include <cstdint>
#include <vector>

namespace quorbel {

// Rectangles of cells the user emptied, each kept as the rows and columns
// it covered, by their identities, so that it follows them when they move.
// An area costs its runs of rows, not its cells: emptying a whole table of
// gigabytes takes a few bytes. Areas are taken back newest first.
class TEmptiedAreas {
public:
    // Row identities first to end - 1.
    struct TRowSpan {
        std::uint64_t first;
        std::uint64_t end;
    };

    void Push(std::vector<TRowSpan> rows, std::vector<std::uint32_t> columns);
    void Pop();
    void Clear() { areas_.clear(); }

    bool HasRow(std::uint64_t row) const { return HasRowIn(row, row + 1); }
    // Whether any of the rows first to end - 1 has an emptied cell.
    bool HasRowIn(std::uint64_t first, std::uint64_t end) const;
    bool Has(std::uint64_t row, std::uint32_t column) const;
    // Whether any area covers the column.
    bool HasColumn(std::uint32_t column) const;
    // Whether the newest area holds the cell.
    bool LastHas(std::uint64_t row, std::uint32_t column) const;

private:
    struct TArea {
        std::vector<TRowSpan> rows;          // in order, apart
        std::vector<std::uint32_t> columns;  // in order
        bool HasRowIn(std::uint64_t first, std::uint64_t end) const;
        bool Has(std::uint64_t row, std::uint32_t column) const;
    };

    std::vector<TArea> areas_;
};

}  // namespace quorbel
