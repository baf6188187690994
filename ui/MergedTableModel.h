#pragma once

#include "MergedTable.h"

#include <QAbstractTableModel>

// The merged table as its view sees it. While the table has a fixed title row
// and label column, the model's cells are the table's data cells and the view
// shows row 0 and column 0 as header sections; the empty 1 x 1 table is one
// ordinary cell. Every answer comes from the table itself: the model keeps
// only the shape its views were last told of.
class TMergedTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Read: whether the cell shows as Latin-1. Written: the text is stored as
    // Latin-1 where Latin-1 can hold it.
    static constexpr int Latin1Role = Qt::UserRole;
    // Read: the cell's size in bytes. The display role shows only its start.
    static constexpr int SizeRole = Qt::UserRole + 1;

    explicit TMergedTableModel(quorbel::TMergedTable& table, QObject* parent = nullptr);

    bool HasTitleRow() const { return shown_.fixedRows > 0; }
    bool HasLabelColumn() const { return shown_.fixedCols > 0; }

    // Tells the views what the table's latest change of shape did.
    void TableReshaped();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    bool moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count,
                     const QModelIndex& destinationParent, int destinationChild) override;

private:
    struct TShape {
        int rows = 0;
        int columns = 0;
        quorbel::TMergedTable::Index fixedRows = 0;
        quorbel::TMergedTable::Index fixedCols = 0;
    };

    TShape TableShape() const;
    std::string CellBytes(const QModelIndex& index) const;
    QString ShownText(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r) const;

    quorbel::TMergedTable& table_;
    TShape shown_;
};
