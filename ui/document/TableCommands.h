#pragma once

#include "document/TableChanges.h"
#include "table/MergedTable.h"

#include <QUndoCommand>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One undoable change of the merged table per class. Each makes its change
// through the document's TTableChanges, which announce it, when first done,
// undone and redone. Places are the table's (c, r), fixed row and column included: as
// undo and redo go strictly back and forth, a place means the same cell each
// time.

// Typing into one cell: every keystroke is taken at once, and the strokes
// of one opening of the cell's editor make one step.
class TEditCellCommand : public QUndoCommand {
public:
    TEditCellCommand(TTableChanges& document, quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                     std::string text, std::uint64_t editing);
    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Write(const std::optional<std::string>& text);

    TTableChanges& document_;
    quorbel::TMergedTable::Index c_;
    quorbel::TMergedTable::Index r_;
    std::optional<std::string> old_;
    std::string new_;
    std::uint64_t editing_;
};

// Pasted rows, already cut to what fits, from (c, r) on. Only the cells the
// user had written before are kept to undo it; the loaded ones come back by
// forgetting the writing, so a million cells undo without a copy of their
// text.
class TPasteCommand : public QUndoCommand {
public:
    TPasteCommand(TTableChanges& document, quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                  std::vector<std::vector<std::string>> rows);
    void redo() override;
    void undo() override;

private:
    static TCellRectangle Covered(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                                  const std::vector<std::vector<std::string>>& rows);

    TTableChanges& document_;
    const TCellRectangle area_;
    std::vector<std::vector<std::string>> rows_;
    std::vector<TWrittenCell> old_;
    bool kept_ = false;
};

// Empties every cell of the rectangle, however many: the table keeps the
// rectangle, not its cells.
class TDeleteCommand : public QUndoCommand {
public:
    TDeleteCommand(TTableChanges& document, TCellRectangle area);
    void redo() override;
    void undo() override;

private:
    TTableChanges& document_;
    const TCellRectangle area_;
};

// Takes whole columns out of the table, their cells with them, however
// many rows it has; undone by putting them back.
class TDeleteColumnsCommand : public QUndoCommand {
public:
    TDeleteColumnsCommand(TTableChanges& document, quorbel::TMergedTable::Index first,
                          quorbel::TMergedTable::Index last);
    void redo() override;
    void undo() override;

private:
    TTableChanges& document_;
    const quorbel::TMergedTable::Index first_;
    const quorbel::TMergedTable::Index last_;
    std::vector<std::uint32_t> taken_;
};

// Joins the loaded cells of one column into another, which keeps its place
// and title; undone by giving them back.
class TJoinColumnsCommand : public QUndoCommand {
public:
    TJoinColumnsCommand(TTableChanges& document, quorbel::TMergedTable::Index left, quorbel::TMergedTable::Index right);
    void redo() override;
    void undo() override;

private:
    TTableChanges& document_;
    const quorbel::TMergedTable::Index left_;
    const quorbel::TMergedTable::Index right_;
    quorbel::TMergedTable::TJoin join_;
};

// Adds a last column that names each row's file; undone by taking it out.
class TAddSourceColumnCommand : public QUndoCommand {
public:
    TAddSourceColumnCommand(TTableChanges& document, std::string title);
    void redo() override;
    void undo() override;

private:
    TTableChanges& document_;
    const std::string title_;
};

// Takes a row or a column from one place to another; undone by the move
// back.
class TMoveCommand : public QUndoCommand {
public:
    void redo() override { Move(from_, to_); }
    void undo() override { Move(to_, from_); }

protected:
    TMoveCommand(TTableChanges& document, quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to,
                 const QString& text);
    virtual void Move(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to) = 0;

    TTableChanges& document_;

private:
    quorbel::TMergedTable::Index from_;
    quorbel::TMergedTable::Index to_;
};

class TMoveRowCommand : public TMoveCommand {
public:
    TMoveRowCommand(TTableChanges& document, quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);

private:
    void Move(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to) override;
};

class TMoveColumnCommand : public TMoveCommand {
public:
    TMoveColumnCommand(TTableChanges& document, quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);

private:
    void Move(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to) override;
};

// Puts the data rows in another order, or leaves some out: a sort, a
// removal of duplicates, a deletion of rows. Doing and undoing each hand the
// table the order it had before, which the command keeps meanwhile.
class TRowOrderCommand : public QUndoCommand {
public:
    TRowOrderCommand(TTableChanges& document, quorbel::TRowOrder order, const QString& text);
    ~TRowOrderCommand() override;
    void redo() override;
    void undo() override;

private:
    TTableChanges& document_;
    quorbel::TRowOrder order_;
};
