#pragma once

#include "MergedTable.h"

#include <QUndoCommand>

#include <optional>
#include <string>
#include <vector>

class TMergedTableModel;

// One undoable change of the merged table per class. Each changes the table
// and tells the model what it did, when first done, undone and redone.
// Places are the table's (c, r), fixed row and column included: as undo and
// redo go strictly back and forth, a place means the same cell each time.
struct TTableParts {
    quorbel::TMergedTable& table;
    TMergedTableModel& model;
};

// Typing into one cell: every keystroke is taken at once, and the strokes
// into the same cell in a row make one step.
class TEditCellCommand : public QUndoCommand {
public:
    TEditCellCommand(TTableParts parts, quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                     std::string text);
    void redo() override;
    void undo() override;
    int id() const override { return 1; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    void Write(const std::optional<std::string>& text);

    TTableParts parts_;
    quorbel::TMergedTable::Index c_;
    quorbel::TMergedTable::Index r_;
    std::optional<std::string> old_;
    std::string new_;
};

// Writes many cells of a rectangle. Only the cells the user had written
// before are kept to undo it; the loaded ones come back by forgetting the
// writing, so a million cells undo without a copy of their text.
class TCellsCommand : public QUndoCommand {
public:
    struct TRectangle {
        quorbel::TMergedTable::Index left = 0;
        quorbel::TMergedTable::Index top = 0;
        quorbel::TMergedTable::Index right = -1;
        quorbel::TMergedTable::Index bottom = -1;
    };

    void redo() override;
    void undo() override;

protected:
    TCellsCommand(TTableParts parts, TRectangle area, const QString& text);
    virtual void Write(quorbel::TMergedTable& table) const = 0;

    const TRectangle area_;

private:
    struct TWritten {
        quorbel::TMergedTable::Index c;
        quorbel::TMergedTable::Index r;
        std::string text;
    };

    TTableParts parts_;
    std::vector<TWritten> old_;
    bool kept_ = false;
};

// Pasted rows, already cut to what fits, from the rectangle's corner on.
class TPasteCommand : public TCellsCommand {
public:
    TPasteCommand(TTableParts parts, quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                  std::vector<std::vector<std::string>> rows);

private:
    static TRectangle Covered(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r,
                              const std::vector<std::vector<std::string>>& rows);
    void Write(quorbel::TMergedTable& table) const override;

    std::vector<std::vector<std::string>> rows_;
};

// Empties every cell of the rectangle.
class TDeleteCommand : public TCellsCommand {
public:
    TDeleteCommand(TTableParts parts, TRectangle area);

private:
    void Write(quorbel::TMergedTable& table) const override;
};

class TMoveRowCommand : public QUndoCommand {
public:
    TMoveRowCommand(TTableParts parts, quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);
    void redo() override;
    void undo() override;

private:
    void Move(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);

    TTableParts parts_;
    quorbel::TMergedTable::Index from_;
    quorbel::TMergedTable::Index to_;
};

class TMoveColumnCommand : public QUndoCommand {
public:
    TMoveColumnCommand(TTableParts parts, quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);
    void redo() override;
    void undo() override;

private:
    void Move(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);

    TTableParts parts_;
    quorbel::TMergedTable::Index from_;
    quorbel::TMergedTable::Index to_;
};
