#pragma once

#include "FileBlock.h"
#include "MergedTable.h"
#include "TableCommands.h"

#include <QObject>
#include <QUndoStack>

#include <cstdint>
#include <string>
#include <vector>

class TMergedTableModel;

// The merged table and every change made to it. Each change comes here, is
// done by one undoable command (see TableCommands.h), and the command tells
// the model, so that no caller has to. Loading and clearing are not undone:
// they begin the table's history afresh.
//
// Places are the table's (c, r), its fixed title row and label column
// included.
class TTableDocument : public QObject {
    Q_OBJECT

public:
    using Index = quorbel::TMergedTable::Index;
    using TRectangle = TCellRectangle;

    explicit TTableDocument(QObject* parent = nullptr);

    const quorbel::TMergedTable& Table() const { return table_; }
    TMergedTableModel& Model() { return *model_; }
    QUndoStack& UndoStack() { return undo_; }

    void Append(quorbel::T2dVariantArrayString block);
    void Clear();

    // The cell editor opened: what is typed from now on is a step of its own.
    void BeginCellEdit() { ++cellEdits_; }
    void EditCell(Index c, Index r, std::string text);
    // Fills cells from (c, r) rightwards and downwards, as far as the table
    // reaches; returns how many cells did not fit.
    std::int64_t Paste(Index c, Index r, std::vector<std::vector<std::string>> rows);
    void Delete(TRectangle area);
    void MoveRow(Index from, Index to);
    void MoveColumn(Index from, Index to);

private:
    TTableParts Parts() { return {table_, *model_}; }
    void InEncodingShown(Index c, Index r, std::vector<std::vector<std::string>>& rows) const;

    quorbel::TMergedTable table_;
    QUndoStack undo_;
    TMergedTableModel* model_;
    std::uint64_t cellEdits_ = 0;
};
