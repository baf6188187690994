/*
 * Undo-stack commands for editing, pasting, deleting and moving in the merged table. Each holds
 * the table and its model (TTableParts), changes the table in redo and undo, and then tells the
 * model which cells or sections changed so the views repaint.
 */
#include "TableCommands.h"

#include "MergedTableModel.h"

#include <algorithm>

using Index = quorbel::TMergedTable::Index;

TEditCellCommand::TEditCellCommand(TTableParts parts, Index c, Index r, std::string text, std::uint64_t editing)
    : parts_(parts), c_(c), r_(r), old_(parts.table.WrittenCell(c, r)), new_(std::move(text)), editing_(editing)
{
    setText(QStringLiteral("Edit"));
}

void TEditCellCommand::Write(const std::optional<std::string>& text)
{
    parts_.table.RestoreCell(c_, r_, text);
    parts_.model.CellsChanged(c_, r_, c_, r_);
}

void TEditCellCommand::redo()
{
    Write(new_);
}

void TEditCellCommand::undo()
{
    Write(old_);
}

bool TEditCellCommand::mergeWith(const QUndoCommand* other)
{
    const auto* edit = static_cast<const TEditCellCommand*>(other);
    // Only edits from the same editing session on the same cell merge. The merged command keeps
    // the first old_ and takes the latest new_, so one undo returns to the text from before the
    // session.
    if (edit->editing_ != editing_ || edit->c_ != c_ || edit->r_ != r_)
        return false;
    new_ = edit->new_;
    return true;
}

TPasteCommand::TPasteCommand(TTableParts parts, Index c, Index r, std::vector<std::vector<std::string>> rows)
    : parts_(parts), area_(Covered(c, r, rows)), rows_(std::move(rows))
{
    setText(QStringLiteral("Paste"));
}

TCellRectangle TPasteCommand::Covered(Index c, Index r, const std::vector<std::vector<std::string>>& rows)
{
    std::size_t widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, row.size());
    // Pasting two rows of widths 2 and 4 at column 3, row 5 covers columns 3 to 6 and rows 5 to 6.
    return {c, r, c + static_cast<Index>(widest) - 1, r + static_cast<Index>(rows.size()) - 1};
}

// What the user had written there is looked up once, when the command is
// first done; redoing finds the same cells as they were then.
void TPasteCommand::redo()
{
    if (!kept_) {
        for (Index r = area_.top; r <= area_.bottom; ++r)
            for (Index c = area_.left; c <= area_.right; ++c)
                if (auto written = parts_.table.WrittenCell(c, r))
                    old_.push_back({c, r, std::move(*written)});
        kept_ = true;
    }
    // Ragged rows write only the cells they have; the rest of the rectangle keeps its contents.
    for (std::size_t row = 0; row < rows_.size(); ++row)
        for (std::size_t column = 0; column < rows_[row].size(); ++column)
            parts_.table.SetCell(area_.left + static_cast<Index>(column), area_.top + static_cast<Index>(row),
                                 rows_[row][column]);
    parts_.model.CellsChanged(area_.left, area_.top, area_.right, area_.bottom);
}

void TPasteCommand::undo()
{
    // Undo clears every written cell in the rectangle, then rewrites the ones kept from before the
    // first paste, so cells that a short row skipped also come back as they were.
    for (Index r = area_.top; r <= area_.bottom; ++r)
        for (Index c = area_.left; c <= area_.right; ++c)
            parts_.table.RestoreCell(c, r, std::nullopt);
    for (const TWritten& cell : old_)
        parts_.table.SetCell(cell.c, cell.r, cell.text);
    parts_.model.CellsChanged(area_.left, area_.top, area_.right, area_.bottom);
}

TDeleteCommand::TDeleteCommand(TTableParts parts, TCellRectangle area) : parts_(parts), area_(area)
{
    setText(QStringLiteral("Delete"));
}

void TDeleteCommand::redo()
{
    parts_.table.EmptyCells(area_.left, area_.top, area_.right, area_.bottom);
    parts_.model.CellsChanged(area_.left, area_.top, area_.right, area_.bottom);
}

void TDeleteCommand::undo()
{
    // Undoing relies on the table's own record of the emptied cells, not on anything kept by the
    // command.
    parts_.table.UndoEmptyCells();
    parts_.model.CellsChanged(area_.left, area_.top, area_.right, area_.bottom);
}

TMoveCommand::TMoveCommand(TTableParts parts, Index from, Index to, const QString& text)
    : parts_(parts), from_(from), to_(to)
{
    setText(text);
}

TMoveRowCommand::TMoveRowCommand(TTableParts parts, Index from, Index to)
    : TMoveCommand(parts, from, to, QStringLiteral("Move row"))
{
}

void TMoveRowCommand::Move(Index from, Index to)
{
    parts_.table.MoveRow(from, to);
    parts_.model.RowMoved(from, to);
}

TMoveColumnCommand::TMoveColumnCommand(TTableParts parts, Index from, Index to)
    : TMoveCommand(parts, from, to, QStringLiteral("Move column"))
{
}

void TMoveColumnCommand::Move(Index from, Index to)
{
    // A column move tells the model both before and after the table changes, while a row move
    // tells it only after.
    parts_.model.ColumnMoving(from, to);
    parts_.table.MoveColumn(from, to);
    parts_.model.ColumnMoved();
}
