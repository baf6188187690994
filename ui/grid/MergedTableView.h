#pragma once

#include "grid/GridCell.h"

#include <QTableView>

#include <cstdint>
#include <map>
#include <optional>
#include <utility>

class TGridCorner;
class TMergedTableModel;

// The grid that shows and edits the merged table. Dragging a title heading
// moves the whole column, dragging a label heading the whole row, in the
// table's own cells; the headings themselves stay in their order. The lines
// right of and below the corner cell size the label column and the title
// row (see TFixedSizeDrag).
//
// The model shows only the rows that fit on screen (see TMergedTableModel),
// so the view keeps in table rows what a grid of all rows would keep for
// itself: the scroll bar's range and position, the current cell and the
// selected range, and the heights the user gave rows.
class TMergedTableView : public QTableView {
    Q_OBJECT

public:
    explicit TMergedTableView(TMergedTableModel& model, QWidget* parent = nullptr);

    using TCell = TGridCell;
    TCell CurrentCell() const { return current_; }
    // Makes the cell current and alone selected, and scrolls it into view.
    void GoTo(TCell cell) { MoveCurrent(cell, false); }
    // The selected range's top left and bottom right corners.
    std::pair<TCell, TCell> SelectedRange() const;
    // Where its cells lie in the table.
    TGridCoordinates Coordinates() const;
    // Takes what the open editor holds into the cell and closes it.
    void FinishEditing();

signals:
    // Editing was asked for but refused; the text says why.
    void EditRefused(const QString& reason);
    void currentCellChanged();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool edit(const QModelIndex& index, EditTrigger trigger, QEvent* event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event = nullptr) const override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;
    bool viewportEvent(QEvent* event) override;
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override;

private:
    void SetUpHeader(QHeaderView& header, int sectionSize);
    void ShowHeadings();
    void MoveRow(std::int64_t from, std::int64_t to);
    void MoveColumn(std::int64_t from, std::int64_t to);
    void RowMoved(std::int64_t from, std::int64_t to);
    void ColumnMoved(std::int64_t from, std::int64_t to);

    int RowHeight(std::int64_t row) const;
    int RowsToFill(std::int64_t first) const;
    int WholeRowsFrom(std::int64_t first) const;
    int WholeRowsUpTo(std::int64_t last) const;
    void ShowRowsFrom(std::int64_t first);
    void Reveal(std::int64_t row);
    void SizeShownRows();
    void ShowScrollRange();
    void ShowCorner();

    static std::optional<CursorAction> CursorActionOf(const QKeyEvent& key);
    QModelIndex IndexOf(TCell cell) const;
    TCell Target(CursorAction action, Qt::KeyboardModifiers modifiers) const;
    void MoveCurrent(TCell cell, bool extend);
    void ShowCurrent();
    void ScrollToColumn(const QModelIndex& index, ScrollHint hint);

    TMergedTableModel& model_;
    TGridCorner* corner_;
    TCell current_;
    // The corners of the selected range: where Shift began, and where it
    // went, which is the current cell unless all was selected.
    TCell anchor_;
    TCell extent_;
    std::map<std::int64_t, int> rowHeights_;  // rows not of the default height
    // Set while the view itself changes what would otherwise be the user's
    // doing: the current cell, the scroll bar, the rows' heights.
    bool showingCurrent_ = false;
    bool settingScrollBar_ = false;
    bool sizingRows_ = false;
};
