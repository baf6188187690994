#include "MergedTableView.h"

#include "CellDelegate.h"
#include "GridHeader.h"
#include "MergedTableModel.h"
#include "SelectionText.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLocale>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalBlocker>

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
    return event && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::MouseMove ||
                     event->type() == QEvent::MouseButtonRelease ||
                     event->type() == QEvent::MouseButtonDblClick);
}

}  // namespace

TMergedTableView::TMergedTableView(TMergedTableModel& model, QWidget* parent) : QTableView(parent), model_(model)
{
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setModel(&model);
    setItemDelegate(new TCellDelegate(this));
    setEditTriggers(AnyKeyPressed | EditKeyPressed | SelectedClicked | DoubleClicked);
    setSelectionMode(ContiguousSelection);
    setCornerButtonEnabled(false);
    setWordWrap(false);
    SetUpHeader(*horizontalHeader(), kColumnWidth);
    SetUpHeader(*verticalHeader(), kRowHeight);
    // Row 0 and column 0 of the table are as tall and wide as any other.
    horizontalHeader()->setFixedHeight(kRowHeight);
    verticalHeader()->setFixedWidth(kColumnWidth);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { MoveSection(Qt::Horizontal, from, to); });
    connect(verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { MoveSection(Qt::Vertical, from, to); });
    connect(&model, &QAbstractItemModel::modelReset, this, &TMergedTableView::ShowHeadings);
    ShowHeadings();
}

// Sections of one size throughout, so that millions of rows cost the header
// nothing per row.
void TMergedTableView::SetUpHeader(QHeaderView& header, int sectionSize)
{
    header.setMinimumSectionSize(kSmallestSection);
    header.setDefaultSectionSize(sectionSize);
    header.setSectionResizeMode(QHeaderView::Interactive);
    header.setSectionsMovable(true);
    header.setSectionsClickable(false);
    header.setHighlightSections(false);
    header.setDefaultAlignment(Qt::AlignLeft | Qt::AlignTop);
}

// After the table was emptied or first got its headings: headings as the
// table has them, and the first cell current, in view.
void TMergedTableView::ShowHeadings()
{
    horizontalHeader()->setVisible(model_.HasTitleRow());
    verticalHeader()->setVisible(model_.HasLabelColumn());
    setCurrentIndex(model_.index(0, 0));
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

// The header has already moved the section; it goes back, and the model
// moves the cells instead, so that later loads and the saved file see the
// new order.
void TMergedTableView::MoveSection(Qt::Orientation orientation, int from, int to)
{
    QHeaderView* header = orientation == Qt::Horizontal ? horizontalHeader() : verticalHeader();
    {
        const QSignalBlocker quiet(header);
        header->moveSection(to, from);
    }
    const int destinationChild = to > from ? to + 1 : to;
    if (orientation == Qt::Horizontal)
        model_.moveColumn({}, from, {}, destinationChild);
    else
        model_.moveRow({}, from, {}, destinationChild);
}

void TMergedTableView::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Copy)) {
        CopySelection();
        return;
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
    const bool startsEditing = (trigger & editTriggers()) != 0 || trigger == AllEditTriggers;
    const qulonglong size = index.data(TMergedTableModel::SizeRole).toULongLong();
    if (startsEditing && state() != EditingState && size > TCellDelegate::kEditableBytes) {
        emit EditRefused(QStringLiteral("This cell holds %1 bytes, too many to edit here.")
                             .arg(QLocale(QLocale::English).toString(size)));
        return false;
    }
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

void TMergedTableView::CopySelection() const
{
    QItemSelection selection = selectionModel()->selection();
    if (selection.isEmpty() && currentIndex().isValid())
        selection.select(currentIndex(), currentIndex());
    QGuiApplication::clipboard()->setText(SelectionText(model_, selection));
}
