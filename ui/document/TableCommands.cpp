/*
 * Implements the table's undo commands: each constructor names its step, and redo and undo call a
 * matching pair of TTableChanges methods. What undo needs is taken when the change is made: column
 * deletes and joins keep what redo's call hands back, pastes keep only the cells the user had
 * written, and row-order commands swap one order back and forth.
 */
#include "document/TableCommands.h"

#include "document/MemoryRelease.h"

#include <QCoreApplication>

#include <algorithm>

using Index = quorbel::TMergedTable::Index;

// old_ is read before the first redo, so it holds the cell as it was before this edit; no value
// means nothing was written there.
TEditCellCommand::TEditCellCommand(TTableChanges& document, Index c, Index r, std::string text, std::uint64_t editing)
    : document_(document), c_(c), r_(r), old_(document.Table().WrittenCell(c, r)), new_(std::move(text)),
      editing_(editing)
{
    setText(QCoreApplication::translate("TTableCommands", "Edit"));
}

void TEditCellCommand::Write(const std::optional<std::string>& text) { document_.WriteCell(c_, r_, text); }

void TEditCellCommand::redo() { Write(new_); }

void TEditCellCommand::undo() { Write(old_); }

bool TEditCellCommand::mergeWith(const QUndoCommand* other)
{
    // QUndoStack calls mergeWith only for a command with the same id(), which here is 1.
    const auto* edit = static_cast<const TEditCellCommand*>(other);
    // Another opening of the editor, or another cell, starts a new step.
    if (edit->editing_ != editing_ || edit->c_ != c_ || edit->r_ != r_)
        return false;
    // This command keeps its old_ and takes the newer text, so one undo returns the cell to before
    // the editor opened.
    new_ = edit->new_;
    return true;
}

TPasteCommand::TPasteCommand(TTableChanges& document, Index c, Index r, std::vector<std::vector<std::string>> rows)
    : document_(document), area_(Covered(c, r, rows)), rows_(std::move(rows))
{
    setText(QCoreApplication::translate("TTableCommands", "Paste"));
}

TCellRectangle TPasteCommand::Covered(Index c, Index r, const std::vector<std::vector<std::string>>& rows)
{
    std::size_t widest = 0;
    for (const auto& row : rows)
        widest = std::max(widest, row.size());
    // Ragged rows span the widest: rows of 3 and 5 cells pasted at (2, 4) cover columns 2 to 6,
    // rows 4 to 5.
    return {c, r, c + static_cast<Index>(widest) - 1, r + static_cast<Index>(rows.size()) - 1};
}

// What the user had written there is looked up once, when the command is
// first done; redoing finds the same cells as they were then.
void TPasteCommand::redo()
{
    if (!kept_) {
        for (Index r = area_.top; r <= area_.bottom; ++r)
            for (Index c = area_.left; c <= area_.right; ++c)
                if (auto written = document_.Table().WrittenCell(c, r))
                    old_.push_back({c, r, std::move(*written)});
        kept_ = true;
    }
    document_.SetCells(area_, rows_);
}

// Forgetting the writing in the whole area brings back the loaded cells, and old_ writes back what
// the user had there.
void TPasteCommand::undo() { document_.ForgetCells(area_, old_); }

TDeleteCommand::TDeleteCommand(TTableChanges& document, TCellRectangle area) : document_(document), area_(area)
{
    setText(QCoreApplication::translate("TTableCommands", "Delete"));
}

void TDeleteCommand::redo() { document_.EmptyCells(area_); }

void TDeleteCommand::undo() { document_.UndoEmptyCells(area_); }

TDeleteColumnsCommand::TDeleteColumnsCommand(TTableChanges& document, Index first, Index last)
    : document_(document), first_(first), last_(last)
{
    setText(QCoreApplication::translate("TTableCommands", "Delete columns"));
}

// taken_ is replaced on each redo by what the document hands back, which undo gives to
// PutColumnsBackNow.
void TDeleteColumnsCommand::redo() { taken_ = document_.TakeColumnsNow(first_, last_); }

void TDeleteColumnsCommand::undo() { document_.PutColumnsBackNow(first_, taken_); }

TJoinColumnsCommand::TJoinColumnsCommand(TTableChanges& document, Index left, Index right)
    : document_(document), left_(left), right_(right)
{
    setText(QCoreApplication::translate("TTableCommands", "Join columns"));
}

void TJoinColumnsCommand::redo() { join_ = document_.JoinColumnsNow(left_, right_); }

void TJoinColumnsCommand::undo() { document_.UndoJoinNow(left_, join_); }

TAddSourceColumnCommand::TAddSourceColumnCommand(TTableChanges& document, std::string title)
    : document_(document), title_(std::move(title))
{
    setText(QCoreApplication::translate("TTableCommands", "Add source column"));
}

void TAddSourceColumnCommand::redo() { document_.AddSourceColumnNow(title_); }

// The last column is taken out, the one redo added, as undo and redo strictly alternate.
void TAddSourceColumnCommand::undo() { document_.RemoveSourceColumnNow(); }

TMoveCommand::TMoveCommand(TTableChanges& document, Index from, Index to, const QString& text)
    : document_(document), from_(from), to_(to)
{
    setText(text);
}

TMoveRowCommand::TMoveRowCommand(TTableChanges& document, Index from, Index to)
    : TMoveCommand(document, from, to, QCoreApplication::translate("TTableCommands", "Move row"))
{
}

void TMoveRowCommand::Move(Index from, Index to) { document_.MoveRowNow(from, to); }

TMoveColumnCommand::TMoveColumnCommand(TTableChanges& document, Index from, Index to)
    : TMoveCommand(document, from, to, QCoreApplication::translate("TTableCommands", "Move column"))
{
}

void TMoveColumnCommand::Move(Index from, Index to) { document_.MoveColumnNow(from, to); }

TRowOrderCommand::TRowOrderCommand(TTableChanges& document, quorbel::TRowOrder order, const QString& text)
    : document_(document), order_(std::move(order))
{
    setText(text);
}

// Dropped on the window's thread, by a new step after an undo or by an
// emptied undo stack: the order may hold four bytes for each of millions
// of rows, which take the system milliseconds to take back.
TRowOrderCommand::~TRowOrderCommand() { ReleaseAside(std::move(order_)); }

// SwapRowOrder gives the table order_ and leaves its previous order in order_, so one call serves
// both redo and undo.
void TRowOrderCommand::redo() { document_.SwapRowOrder(order_); }

void TRowOrderCommand::undo() { document_.SwapRowOrder(order_); }
