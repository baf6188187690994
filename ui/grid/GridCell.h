#pragma once

#include "document/TableChanges.h"
#include "table/MergedTable.h"

#include <cstdint>

// A cell as the grid counts it: a data row from 0 (a "table row") and a
// column among those the grid shows as cells.
struct TGridCell {
    std::int64_t row = 0;
    int column = 0;
};

// Converts between the grid's cells and the table's (c, r). The table counts
// its title row and label column as cells; the grid shows them as headers
// where the table has them, so its cells start after them.
class TGridCoordinates {
public:
    using Index = quorbel::TMergedTable::Index;

    TGridCoordinates(Index headingColumns, Index headingRows)
        : headingColumns_(headingColumns), headingRows_(headingRows)
    {
    }

    Index TableColumn(int column) const { return column + headingColumns_; }
    Index TableRow(std::int64_t row) const { return row + headingRows_; }
    TGridCell GridCell(Index c, Index r) const { return {r - headingRows_, static_cast<int>(c - headingColumns_)}; }
    TCellRectangle TableArea(TGridCell topLeft, TGridCell bottomRight) const
    {
        return {TableColumn(topLeft.column), TableRow(topLeft.row), TableColumn(bottomRight.column),
                TableRow(bottomRight.row)};
    }

private:
    Index headingColumns_;
    Index headingRows_;
};
