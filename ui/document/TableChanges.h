#pragma once

#include "table/MergedTable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Cells from column left to right and row top to bottom, all included.
struct TCellRectangle {
    quorbel::TMergedTable::Index left = 0;
    quorbel::TMergedTable::Index top = 0;
    quorbel::TMergedTable::Index right = -1;
    quorbel::TMergedTable::Index bottom = -1;
};

// What the user had written into one cell, to be written back.
struct TWrittenCell {
    quorbel::TMergedTable::Index c;
    quorbel::TMergedTable::Index r;
    std::string text;
};

// The changes of the table that the undo commands make: each is done on the
// table and announced to the views. The document makes them; the commands
// know them only through this, so that neither needs the other's insides.
// Places are the table's (c, r), its fixed title row and label column
// included.
class TTableChanges {
public:
    using Index = quorbel::TMergedTable::Index;

    virtual const quorbel::TMergedTable& Table() const = 0;
    virtual void WriteCell(Index c, Index r, const std::optional<std::string>& written) = 0;
    // Rows from the rectangle's top left corner on, as far as they reach.
    virtual void SetCells(TCellRectangle area, const std::vector<std::vector<std::string>>& rows) = 0;
    // Forgets what was written into the rectangle, but for `kept`.
    virtual void ForgetCells(TCellRectangle area, const std::vector<TWrittenCell>& kept) = 0;
    virtual void EmptyCells(TCellRectangle area) = 0;
    virtual void UndoEmptyCells(TCellRectangle area) = 0;
    virtual void MoveRowNow(Index from, Index to) = 0;
    virtual void MoveColumnNow(Index from, Index to) = 0;
    // Gives the table `order` for its data rows and `order` the one the
    // table had.
    virtual void SwapRowOrder(quorbel::TRowOrder& order) = 0;
    // Takes the data columns first to last out of the table; what it gives
    // puts them back.
    virtual std::vector<std::uint32_t> TakeColumnsNow(Index first, Index last) = 0;
    virtual void PutColumnsBackNow(Index first, const std::vector<std::uint32_t>& taken) = 0;
    virtual quorbel::TMergedTable::TJoin JoinColumnsNow(Index left, Index right) = 0;
    virtual void UndoJoinNow(Index left, const quorbel::TMergedTable::TJoin& join) = 0;
    virtual void AddSourceColumnNow(const std::string& title) = 0;
    virtual void RemoveSourceColumnNow() = 0;

protected:
    ~TTableChanges() = default;
};
