#include "grid/MergedTableView.h"

#include "grid/CellDelegate.h"
#include "grid/FixedSizeDrag.h"
#include "grid/GridHeader.h"
#include "grid/MergedTableModel.h"
#include "grid/SectionDrag.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>
#include <climits>
#include <optional>

namespace {

constexpr int kColumnWidth = 90;
constexpr int kRowHeight = 24;
constexpr int kSmallestSection = 2;

// Printable keys and Backspace start editing with the cell's text replaced;
// other keys with a text of their own (Esc, Delete) leave the cell alone.
bool StartsEditing(const QKeyEvent& key)
{
    return key.key() == Qt::Key_Backspace || (!key.text().isEmpty() && key.text().front().isPrint());
}

bool IsMouseEvent(const QEvent* event)
{
    return event
        && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove
            || event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick);
}

// Where a row or column at `place` ends up when the one at `from` moves to `to`.
std::int64_t MovedPlace(std::int64_t place, std::int64_t from, std::int64_t to)
{
    if (place == from)
        return to;
    if (from < to && place > from && place <= to)
        return place - 1;
    if (to < from && place >= to && place < from)
        return place + 1;
    return place;
}

}  // namespace

TMergedTableView::TMergedTableView(TMergedTableModel& model, QWidget* parent)
    : QTableView(parent), model_(model), corner_(new TGridCorner(this))
{
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setModel(&model);
    setItemDelegate(new TCellDelegate(this));
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked | DoubleClicked);
    setSelectionMode(ContiguousSelection);
    setVerticalScrollMode(ScrollPerItem);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    SetUpHeader(*horizontalHeader(), kColumnWidth);
    SetUpHeader(*verticalHeader(), kRowHeight);
    new TFixedSizeDrag(*horizontalHeader(), *verticalHeader(), *corner_, [this] { updateGeometries(); });
    new TSectionDrag(*horizontalHeader(),
                     {[](int section) { return section; },
                      [this](int steps) { horizontalScrollBar()->setValue(horizontalScrollBar()->value() + steps); },
                      [this](std::int64_t from, std::int64_t to) { MoveColumn(from, to); }});
    new TSectionDrag(*verticalHeader(),
                     {[this](int section) { return model_.FirstRow() + section; },
                      [this](int steps) { ShowRowsFrom(model_.FirstRow() + steps); },
                      [this](std::int64_t from, std::int64_t to) { MoveRow(from, to); }});
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int section, int, int size) {
        if (sizingRows_)
            return;
        const std::int64_t row = model_.FirstRow() + section;
        if (size == kRowHeight)
            rowHeights_.erase(row);
        else
            rowHeights_[row] = size;
        ShowRowsFrom(model_.FirstRow());
    });
    connect(&model, &QAbstractItemModel::modelReset, this, &TMergedTableView::ShowHeadings);
    connect(&model, &TMergedTableModel::tableRowsChanged, this, &TMergedTableView::ShowScrollRange);
    connect(&model, &TMergedTableModel::tableRowMoved, this, &TMergedTableView::RowMoved);
    connect(&model, &QAbstractItemModel::columnsMoved, this,
            [this](const QModelIndex&, int source, int, const QModelIndex&, int destination) {
                ColumnMoved(source, destination > source ? destination - 1 : destination);
            });
    ShowHeadings();
}

// Headings of one size until the user resizes them; they neither sort nor
// select, and a drag moves their row or column (see TSectionDrag).
void TMergedTableView::SetUpHeader(QHeaderView& header, int sectionSize)
{
    header.setMinimumSectionSize(kSmallestSection);
    header.setDefaultSectionSize(sectionSize);
    header.setSectionResizeMode(QHeaderView::Interactive);
    header.setSectionsClickable(false);
    header.setHighlightSections(false);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// After the table was emptied or first got its headings: headings as the
// table has them, rows and columns of the default size, and the first cell
// current, in view.
void TMergedTableView::ShowHeadings()
{
    horizontalHeader()->setVisible(model_.HasTitleRow());
    verticalHeader()->setVisible(model_.HasLabelColumn());
    // Row 0 and column 0 of the table are as tall and wide as any other.
    horizontalHeader()->setFixedHeight(kRowHeight);
    verticalHeader()->setFixedWidth(kColumnWidth);
    for (int column = 0; column < horizontalHeader()->count(); ++column)
        horizontalHeader()->resizeSection(column, kColumnWidth);
    rowHeights_.clear();
    current_ = anchor_ = extent_ = TCell{};
    ShowRowsFrom(0);
    horizontalScrollBar()->setValue(0);
}

void TMergedTableView::MoveRow(std::int64_t from, std::int64_t to)
{
    FinishEditing();
    if (const std::optional<QString> reason = model_.RowMoveRefused())
        emit EditRefused(*reason);
    else
        model_.MoveTableRow(from, to);
}

// However a row moved, by a drag or by undoing one, its height and the
// current cell go along.
void TMergedTableView::RowMoved(std::int64_t from, std::int64_t to)
{
    std::map<std::int64_t, int> heights;
    for (const auto& [row, height] : rowHeights_)
        heights[MovedPlace(row, from, to)] = height;
    rowHeights_ = std::move(heights);
    for (TCell* cell : {&current_, &anchor_, &extent_})
        cell->row = MovedPlace(cell->row, from, to);
    ShowRowsFrom(model_.FirstRow());
}

// Columns are few: the header learns of the move and takes the widths along.
void TMergedTableView::MoveColumn(std::int64_t from, std::int64_t to)
{
    FinishEditing();
    const int source = static_cast<int>(from);
    model_.moveColumn({}, source, {}, to > from ? static_cast<int>(to) + 1 : static_cast<int>(to));
}

void TMergedTableView::ColumnMoved(std::int64_t from, std::int64_t to)
{
    for (TCell* cell : {&current_, &anchor_, &extent_})
        cell->column = static_cast<int>(MovedPlace(cell->column, from, to));
    ShowCurrent();
}

int TMergedTableView::RowHeight(std::int64_t row) const
{
    const auto found = rowHeights_.find(row);
    return found == rowHeights_.end() ? kRowHeight : found->second;
}

// Rows from `first` on that cover the viewport, the last maybe in part;
// rows the table does not have yet count at the default height, so that
// rows a load appends show at once.
int TMergedTableView::RowsToFill(std::int64_t first) const
{
    const int height = viewport()->height();
    int rows = 0;
    for (int covered = 0; covered < height; ++rows)
        covered += RowHeight(first + rows);
    return std::max(rows, 1);
}

int TMergedTableView::WholeRowsFrom(std::int64_t first) const
{
    const int height = viewport()->height();
    int rows = 0;
    for (int covered = RowHeight(first); covered <= height && first + rows < model_.TableRows();
         covered += RowHeight(first + rows))
        ++rows;
    return std::max(rows, 1);
}

int TMergedTableView::WholeRowsUpTo(std::int64_t last) const
{
    const int height = viewport()->height();
    int rows = 0;
    for (int covered = RowHeight(last); covered <= height && last - rows >= 0; covered += RowHeight(last - rows))
        ++rows;
    return std::max(rows, 1);
}

// Shows the table from row `first` on, as far as the table allows: the last
// row may not scroll above the bottom of the view.
void TMergedTableView::ShowRowsFrom(std::int64_t first)
{
    const std::int64_t last = std::max<std::int64_t>(model_.TableRows() - WholeRowsUpTo(model_.TableRows() - 1), 0);
    first = std::clamp<std::int64_t>(first, 0, last);
    if (first != model_.FirstRow())
        FinishEditing();
    {
        // Rows that leave the window take the table view's current index
        // to a neighbour; the current cell stays where it is.
        const QScopedValueRollback keep(showingCurrent_, true);
        model_.SetRowWindow(first, RowsToFill(first));
    }
    SizeShownRows();
    ShowCurrent();
    ShowScrollRange();
}

void TMergedTableView::Reveal(std::int64_t row)
{
    const std::int64_t first = model_.FirstRow();
    if (row < first)
        ShowRowsFrom(row);
    else if (row >= first + WholeRowsFrom(first))
        ShowRowsFrom(row - WholeRowsUpTo(row) + 1);
}

// The header's sections are the window's; they take the heights of the
// table rows they show now.
void TMergedTableView::SizeShownRows()
{
    sizingRows_ = true;
    QHeaderView* header = verticalHeader();
    for (int section = 0; section < model_.rowCount(); ++section) {
        const int height = RowHeight(model_.FirstRow() + section);
        if (header->sectionSize(section) != height)
            header->resizeSection(section, height);
    }
    sizingRows_ = false;
}

// The scroll bar counts table rows, whatever the window holds.
void TMergedTableView::ShowScrollRange()
{
    const std::int64_t rows = model_.TableRows();
    settingScrollBar_ = true;
    QScrollBar* bar = verticalScrollBar();
    bar->setRange(0, static_cast<int>(std::clamp<std::int64_t>(rows - WholeRowsUpTo(rows - 1), 0, INT_MAX)));
    bar->setPageStep(WholeRowsFrom(model_.FirstRow()));
    bar->setSingleStep(1);
    bar->setValue(static_cast<int>(std::min<std::int64_t>(model_.FirstRow(), INT_MAX)));
    settingScrollBar_ = false;
}

// The table view sets its scroll bar for the rows the model has, and puts
// the header at the row the bar shows: the window's first, while it works.
void TMergedTableView::updateGeometries()
{
    {
        const QSignalBlocker quiet(verticalScrollBar());
        verticalScrollBar()->setValue(0);
        QTableView::updateGeometries();
    }
    ShowScrollRange();
    ShowCorner();
}

// Where the table view puts its corner button, under ours.
void TMergedTableView::ShowCorner()
{
    corner_->setGeometry(verticalHeader()->x(), horizontalHeader()->y(), verticalHeader()->width(),
                         horizontalHeader()->height());
    corner_->setVisible(!horizontalHeader()->isHidden() && !verticalHeader()->isHidden());
}

void TMergedTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, 0);
    if (dy != 0 && !settingScrollBar_)
        ShowRowsFrom(verticalScrollBar()->value());
}

bool TMergedTableView::viewportEvent(QEvent* event)
{
    const bool handled = QTableView::viewportEvent(event);
    if (event->type() == QEvent::Resize) {
        // A grid grown shorter keeps the current cell in sight if it was.
        const bool wasShown = IndexOf(current_).isValid();
        ShowRowsFrom(model_.FirstRow());
        if (wasShown) {
            Reveal(current_.row);
            ShowCurrent();
        }
    }
    return handled;
}

std::optional<QAbstractItemView::CursorAction> TMergedTableView::CursorActionOf(const QKeyEvent& key)
{
    if (key.modifiers() & (Qt::AltModifier | Qt::MetaModifier))
        return std::nullopt;
    switch (key.key()) {
    case Qt::Key_Up:
        return MoveUp;
    case Qt::Key_Down:
        return MoveDown;
    case Qt::Key_Left:
        return MoveLeft;
    case Qt::Key_Right:
        return MoveRight;
    case Qt::Key_PageUp:
        return MovePageUp;
    case Qt::Key_PageDown:
        return MovePageDown;
    case Qt::Key_Home:
        return MoveHome;
    case Qt::Key_End:
        return MoveEnd;
    case Qt::Key_Tab:
        return MoveNext;
    case Qt::Key_Backtab:
        return MovePrevious;
    default:
        return std::nullopt;
    }
}

QModelIndex TMergedTableView::IndexOf(TCell cell) const
{
    const std::int64_t row = cell.row - model_.FirstRow();
    if (row < 0 || row >= model_.rowCount())
        return {};
    return model_.index(static_cast<int>(row), cell.column);
}

// Where a key takes the current cell, in the whole table.
TMergedTableView::TCell TMergedTableView::Target(CursorAction action, Qt::KeyboardModifiers modifiers) const
{
    const std::int64_t lastRow = model_.TableRows() - 1;
    const int lastColumn = model_.columnCount() - 1;
    const int page = WholeRowsFrom(model_.FirstRow());
    const bool wholeTable = modifiers & Qt::ControlModifier;
    TCell cell = current_;
    switch (action) {
    case MoveUp:
        --cell.row;
        break;
    case MoveDown:
        ++cell.row;
        break;
    case MovePageUp:
        cell.row -= page;
        break;
    case MovePageDown:
        cell.row += page;
        break;
    case MoveLeft:
        --cell.column;
        break;
    case MoveRight:
        ++cell.column;
        break;
    case MoveHome:
        cell.column = 0;
        cell.row = wholeTable ? 0 : cell.row;
        break;
    case MoveEnd:
        cell.column = lastColumn;
        cell.row = wholeTable ? lastRow : cell.row;
        break;
    case MoveNext:
        if (cell.column < lastColumn)
            ++cell.column;
        else if (cell.row < lastRow)
            cell = {cell.row + 1, 0};
        break;
    case MovePrevious:
        if (cell.column > 0)
            --cell.column;
        else if (cell.row > 0)
            cell = {cell.row - 1, lastColumn};
        break;
    }
    return {std::clamp<std::int64_t>(cell.row, 0, std::max<std::int64_t>(lastRow, 0)),
            std::clamp(cell.column, 0, std::max(lastColumn, 0))};
}

// Shift moves one corner of the selected range; any other move selects the
// new current cell alone.
void TMergedTableView::MoveCurrent(TCell cell, bool extend)
{
    FinishEditing();
    current_ = extent_ = cell;
    if (!extend)
        anchor_ = cell;
    Reveal(cell.row);
    ShowCurrent();
    ScrollToColumn(IndexOf(current_), EnsureVisible);
}

// Puts the current cell and the selected range, as far as they lie in the
// window, into the selection model.
void TMergedTableView::ShowCurrent()
{
    QItemSelectionModel* selection = selectionModel();
    if (!selection)
        return;
    showingCurrent_ = true;
    selection->setCurrentIndex(IndexOf(current_), QItemSelectionModel::NoUpdate);
    const std::int64_t first = model_.FirstRow();
    const std::int64_t top = std::max(std::min(anchor_.row, extent_.row), first);
    const std::int64_t bottom =
        std::min<std::int64_t>(std::max(anchor_.row, extent_.row), first + model_.rowCount() - 1);
    const int left = std::min(anchor_.column, extent_.column);
    const int right = std::max(anchor_.column, extent_.column);
    if (top > bottom || right >= model_.columnCount())
        selection->clearSelection();
    else
        selection->select(QItemSelection(IndexOf({top, left}), IndexOf({bottom, right})),
                          QItemSelectionModel::ClearAndSelect);
    showingCurrent_ = false;
    emit currentCellChanged();
}

// The table view scrolls sideways as ever; its idea of scrolling down
// counts the window's rows and is put right at once.
void TMergedTableView::ScrollToColumn(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid())
        return;
    settingScrollBar_ = true;
    QTableView::scrollTo(index, hint);
    settingScrollBar_ = false;
    ShowScrollRange();
}

// Showing the current cell where the user has scrolled must not scroll back
// to it.
void TMergedTableView::scrollTo(const QModelIndex& index, ScrollHint hint)
{
    if (!index.isValid() || showingCurrent_)
        return;
    const TCell cell{model_.FirstRow() + index.row(), index.column()};
    Reveal(cell.row);
    ScrollToColumn(IndexOf(cell), hint);
}

QModelIndex TMergedTableView::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    const TCell cell = Target(action, modifiers);
    Reveal(cell.row);
    return IndexOf(cell);
}

// A cell made current by the mouse or by the table view itself starts a new
// selected range.
void TMergedTableView::currentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    if (!showingCurrent_ && current.isValid())
        current_ = anchor_ = extent_ = {model_.FirstRow() + current.row(), current.column()};
    QTableView::currentChanged(current, previous);
    emit currentCellChanged();
}

// Edits are taken at every keystroke, so closing the editor loses nothing.
void TMergedTableView::FinishEditing()
{
    if (state() != EditingState)
        return;
    if (QWidget* editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TMergedTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::SelectAll)) {
        anchor_ = {};
        extent_ = {model_.TableRows() - 1, model_.columnCount() - 1};
        ShowCurrent();
        return;
    }
    if (const auto action = CursorActionOf(*event)) {
        const bool extend = (event->modifiers() & Qt::ShiftModifier) && *action != MoveNext && *action != MovePrevious;
        MoveCurrent(Target(*action, event->modifiers()), extend);
        event->accept();
        return;
    }
    if (!IndexOf(current_).isValid()) {
        Reveal(current_.row);
        ShowCurrent();
    }
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && state() != EditingState) {
        edit(currentIndex(), EditKeyPressed, event);
        return;
    }
    QTableView::keyPressEvent(event);
}

bool TMergedTableView::edit(const QModelIndex& index, EditTrigger trigger, QEvent* event)
{
    if (trigger == AnyKeyPressed && !StartsEditing(*static_cast<QKeyEvent*>(event)))
        return false;
    // Every mouse press asks here too; only a real start of editing measures
    // the cell, which may mean scanning a line of a gigabyte.
    const bool startsEditing = (trigger & editTriggers()) != 0 || trigger == AllEditTriggers;
    if (startsEditing && state() != EditingState) {
        if (const std::optional<QString> reason = model_.EditRefused()) {
            emit EditRefused(*reason);
            return false;
        }
    }
    const qulonglong size =
        startsEditing && state() != EditingState ? index.data(TMergedTableModel::SizeRole).toULongLong() : 0;
    if (size > TCellDelegate::kEditableBytes) {
        emit EditRefused(
            tr("This cell holds %1 bytes, too many to edit here.").arg(QLocale(QLocale::English).toString(size)));
        return false;
    }
    // Before the editor opens, as the key that opens it is its first edit.
    if (state() != EditingState)
        model_.BeginCellEdit();
    if (!QTableView::edit(index, trigger, event))
        return false;
    // Enter, F2 and a click keep the text: the caret goes to its end instead
    // of the whole text being selected for replacing.
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(index)); editor && trigger != AnyKeyPressed)
        editor->deselect();
    return true;
}

// While cells are editable the mouse only picks a cell; ranges are selected
// with Shift and the arrow keys.
QItemSelectionModel::SelectionFlags TMergedTableView::selectionCommand(const QModelIndex& index,
                                                                       const QEvent* event) const
{
    if (!IsMouseEvent(event))
        return QTableView::selectionCommand(index, event);
    return event->type() == QEvent::MouseButtonPress ? QItemSelectionModel::ClearAndSelect
                                                     : QItemSelectionModel::NoUpdate;
}

TGridCoordinates TMergedTableView::Coordinates() const { return model_.Coordinates(); }

std::pair<TMergedTableView::TCell, TMergedTableView::TCell> TMergedTableView::SelectedRange() const
{
    return {{std::min(anchor_.row, extent_.row), std::min(anchor_.column, extent_.column)},
            {std::max(anchor_.row, extent_.row), std::max(anchor_.column, extent_.column)}};
}
