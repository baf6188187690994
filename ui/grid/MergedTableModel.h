#pragma once

#include "cells/ByteText.h"
#include "grid/GridCell.h"
#include "table/MergedTable.h"

#include <QAbstractTableModel>
#include <QStringList>

#include <climits>
#include <cstdint>
#include <optional>
#include <vector>

// The merged table as its view sees it. While the table has a fixed title row
// and label column, the model's cells are the table's data cells and the view
// shows row 0 and column 0 as header sections; the empty 1 x 1 table is one
// ordinary cell. Every answer comes from the table itself: the model keeps
// only the shape its views were last told of.
//
// Of the data rows the model shows a window: a view keeps a header section
// of its own for every row it is told of, 8 bytes and more each, which for
// tens of millions of rows would cost more than their text. The view moves
// the window as it scrolls and sizes it to what fits on screen. Rows are
// counted from 0 among the data rows ("table rows"); the model's own rows
// are the window's.
class TTableDocument;

// Changes go to the document, which does them and announces them; the model
// passes the announcements on to its views.
class TMergedTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    // Read: whether the cell shows in the code page 1252, not as UTF-8.
    // Written: the text is stored in that code page where it can hold it.
    static constexpr int CodePageRole = Qt::UserRole;
    // Read: the cell's size in bytes. The display role shows only its start.
    static constexpr int SizeRole = Qt::UserRole + 1;
    // Read, of a cell or a heading: where the display role's text has
    // escapes (TTextRanges), which are drawn muted. The display role shows
    // what would show as nothing escaped (see ShownText); the edit role gives
    // the text itself.
    static constexpr int EscapesRole = Qt::UserRole + 2;
    // Read, of a title: whether it nearly matches another column's title
    // (see NearMatches), which its heading marks; its tooltip says which
    // columns and what they differ by.
    static constexpr int NearMatchRole = Qt::UserRole + 3;

    explicit TMergedTableModel(TTableDocument& document, QObject* parent = nullptr);

    bool HasTitleRow() const { return shown_.fixedRows > 0; }
    bool HasLabelColumn() const { return shown_.fixedCols > 0; }
    // Where the grid's cells lie in the table, by the headings last shown.
    TGridCoordinates Coordinates() const { return {shown_.fixedCols, shown_.fixedRows}; }
    // A cell editor opened: its keystrokes make one undo step, apart from
    // those of the editor before.
    void BeginCellEdit();
    // Why no cell may be edited now, or nothing when they may.
    std::optional<QString> EditRefused() const;
    // Why no row may be moved now, or nothing when they may.
    std::optional<QString> RowMoveRefused() const;

private:
    // The document's announcements, in the table's places: they tell the
    // views what the table's latest change of shape did, which cells now
    // hold other text, and which row or column moved.
    void TableReshaped();
    void CellsChanged(quorbel::TMergedTable::Index left, quorbel::TMergedTable::Index top,
                      quorbel::TMergedTable::Index right, quorbel::TMergedTable::Index bottom);
    void RowMoved(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);
    void RowsReordered();
    void ColumnMoving(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to);
    void ColumnMoved();
    void ColumnsRemoving(quorbel::TMergedTable::Index first, quorbel::TMergedTable::Index last);
    void ColumnsInserting(quorbel::TMergedTable::Index first, quorbel::TMergedTable::Index last);
    // After columns went or came back: the other columns keep their sizes.
    void ColumnsChanged(bool removed);

public:
    std::int64_t TableRows() const { return shown_.tableRows; }
    std::int64_t FirstRow() const { return first_; }
    // Where a table row came from, the file and line, as its label's tooltip
    // says it; empty for a row no file gave.
    QString RowSourceText(std::int64_t row) const;
    // Shows table rows from `first` on, at most `rows` of them.
    void SetRowWindow(std::int64_t first, int rows);

    // The whole text of a cell anywhere in the table, by table row and column.
    QString CellText(std::int64_t row, int column) const;
    // Moves a whole table row, the rows between moving by one.
    bool MoveTableRow(std::int64_t from, std::int64_t to);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool moveRows(const QModelIndex& sourceParent, int sourceRow, int count, const QModelIndex& destinationParent,
                  int destinationChild) override;
    bool moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count, const QModelIndex& destinationParent,
                     int destinationChild) override;

signals:
    // The table has more or fewer rows than before, in the window or not.
    void tableRowsChanged();
    // A table row moved from one place to another, counted among data rows.
    void tableRowMoved(std::int64_t from, std::int64_t to);

private:
    struct TShape {
        int rows = 0;
        int columns = 0;
        std::int64_t tableRows = 0;
        quorbel::TMergedTable::Index fixedRows = 0;
        quorbel::TMergedTable::Index fixedCols = 0;
    };

    TShape TableShape() const;
    std::string CellBytes(std::int64_t row, int column) const;
    TShownText CellShown(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r) const;
    QString SourceText(int section, Qt::Orientation orientation) const;
    void WindowChanged(std::int64_t from, std::int64_t to);
    // Works out anew which titles nearly match; true when that changed.
    bool FindNearMatches();
    // The words on the near match of a column's title, or nothing.
    const QString* NearMatch(int section) const;

    TTableDocument& document_;
    const quorbel::TMergedTable& table_;
    std::int64_t first_ = 0;
    int windowRows_ = INT_MAX;
    TShape shown_;
    // The titles' near matches, worked out when the columns or titles change,
    // not when a heading is drawn: one line for each group (as the column
    // sources window words it), and for each column its group's line, or -1;
    // empty while no titles nearly match.
    QStringList nearMatches_;
    std::vector<int> nearMatchOf_;
};
