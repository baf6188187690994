/*
 * Presents the merged table to Qt views as a flat table model over a window of its data rows. The
 * document's announcements arrive through the slots connected in the constructor and become Qt's
 * begin/end calls, dataChanged and headerDataChanged. Edits and moves that views ask for go back
 * out to the document, which then announces them. `shown_` holds the shape the views were last
 * told of, and `first_` with `windowRows_` picks which table rows the model's rows are; each index
 * is shifted by `first_` and by the fixed rows and columns to reach the table's (c, r). Column
 * moves, removals and insertions split begin and end across two slots, so the document's "-ing"
 * announcement must come before its "-ed" one.
 */
#include "grid/MergedTableModel.h"

#include "cells/ByteText.h"
#include "document/TableDocument.h"
#include "messages/NearMatchWarnings.h"
#include "text/Utf8.h"
#include "titles/NearMatches.h"

#include <QLocale>

#include <algorithm>

namespace {

// A cell shows at most this many bytes: they make a line wider than any
// screen, and laying out a cell of a gigabyte would bring the window down.
constexpr std::size_t kShownBytes = 4096;

// A tab or line break in a cell would split it when the saved file is read
// back, so each becomes a blank.
QString WithoutBreaks(QString text)
{
    // The parameter is taken by value, so each character is replaced in the function's own copy.
    for (QChar& c : text) {
        if (c == QLatin1Char('\t') || c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    }
    return text;
}

// Qt names the place a moved section goes before; the table names the
// place it ends up at.
int FinalPlace(int source, int destinationChild)
{
    // Qt's destination 5 for section 2 means it ends at 4, as section 2 leaves a gap before it;
    // destination 2 for section 5 means it ends at 2.
    return destinationChild > source ? destinationChild - 1 : destinationChild;
}

}  // namespace

// `shown_` is declared after `first_` and `windowRows_`, so TableShape sees 0 and INT_MAX here:
// the first window starts at the top and holds as many rows as an int can count.
TMergedTableModel::TMergedTableModel(TTableDocument& document, QObject* parent)
    : QAbstractTableModel(parent), document_(document), table_(document.Table()), shown_(TableShape())
{
    connect(&document, &TTableDocument::reshaped, this, &TMergedTableModel::TableReshaped);
    connect(&document, &TTableDocument::cellsChanged, this, &TMergedTableModel::CellsChanged);
    connect(&document, &TTableDocument::rowMoved, this, &TMergedTableModel::RowMoved);
    connect(&document, &TTableDocument::rowsReordered, this, &TMergedTableModel::RowsReordered);
    connect(&document, &TTableDocument::columnMoving, this, &TMergedTableModel::ColumnMoving);
    connect(&document, &TTableDocument::columnMoved, this, &TMergedTableModel::ColumnMoved);
    connect(&document, &TTableDocument::columnsRemoving, this, &TMergedTableModel::ColumnsRemoving);
    // Removal and insertion end in the same slot, told apart by the flag.
    connect(&document, &TTableDocument::columnsRemoved, this, [this] { ColumnsChanged(true); });
    connect(&document, &TTableDocument::columnsInserting, this, &TMergedTableModel::ColumnsInserting);
    connect(&document, &TTableDocument::columnsInserted, this, [this] { ColumnsChanged(false); });
    // The return value does not matter yet: no view has asked for headings.
    FindNearMatches();
}

std::optional<QString> TMergedTableModel::EditRefused() const
{
    // Without a title row the table is the empty 1 x 1 one.
    if (!HasTitleRow())
        return tr("Load files first: the empty table keeps no text.");
    return document_.ChangeRefused();
}

TMergedTableModel::TShape TMergedTableModel::TableShape() const
{
    TShape shape;
    shape.fixedRows = table_.FixedRows();
    shape.fixedCols = table_.FixedCols();
    shape.tableRows = table_.RowCount() - shape.fixedRows;
    // Qt counts columns in int, so a wider table is capped at INT_MAX columns.
    shape.columns = static_cast<int>(std::min<std::int64_t>(table_.ColCount() - shape.fixedCols, INT_MAX));
    // 100 table rows with `first_` at 90 and a window of 30 give 10 model rows; a window past the
    // end gives 0.
    shape.rows = static_cast<int>(std::clamp<std::int64_t>(shape.tableRows - first_, 0, windowRows_));
    return shape;
}

// The table only grows between two emptyings, so growth arrives as inserted
// rows and columns, which keeps the views' section sizes; whatever else
// changed the shape resets them.
void TMergedTableModel::TableReshaped()
{
    // Kept before `shown_` is updated, to tell at the end whether the number of table rows
    // changed.
    const std::int64_t tableRows = shown_.tableRows;
    TShape now = TableShape();
    if (now.fixedRows != shown_.fixedRows || now.fixedCols != shown_.fixedCols || now.tableRows < shown_.tableRows
        || now.columns < shown_.columns) {
        beginResetModel();
        // The window goes back to the top, and the shape is read again because `now` was worked
        // out with the old `first_`.
        first_ = 0;
        shown_ = TableShape();
        FindNearMatches();
        endResetModel();
        emit tableRowsChanged();
        return;
    }
    if (now.columns > shown_.columns) {
        // The new columns come after the ones the views already know, from the old count to the
        // new count less one.
        beginInsertColumns({}, shown_.columns, now.columns - 1);
        shown_.columns = now.columns;
        endInsertColumns();
        // Loaded titles stay as they were and written ones arrive through
        // CellsChanged: only a load that adds columns adds near matches.
        FindNearMatches();
    }
    // Rows grow only as far as the window lets them; rows past it are counted in `tableRows`
    // alone.
    if (now.rows > shown_.rows) {
        beginInsertRows({}, shown_.rows, now.rows - 1);
        shown_.rows = now.rows;
        endInsertRows();
    }
    shown_.tableRows = now.tableRows;
    // A load may bring titles for existing columns too, so every title heading is asked for again.
    if (HasTitleRow())
        emit headerDataChanged(Qt::Horizontal, 0, shown_.columns - 1);
    // Lets a listener resize its scroll range even when the window itself did not grow.
    if (now.tableRows != tableRows)
        emit tableRowsChanged();
}

void TMergedTableModel::SetRowWindow(std::int64_t first, int rows)
{
    // A negative `first` becomes 0 and one past the end becomes `tableRows`, which leaves an empty
    // window; a negative `rows` becomes 0.
    first = std::clamp<std::int64_t>(first, 0, shown_.tableRows);
    windowRows_ = std::max(rows, 0);
    const bool moved = first != first_;
    // 1000 table rows, `first` 995 and `rows` 20 give 5 model rows.
    const int count = static_cast<int>(std::clamp<std::int64_t>(shown_.tableRows - first, 0, windowRows_));
    // Rows are removed at the window's end and added there, so a view keeps its sections; which
    // table rows they show is told afterwards through WindowChanged.
    if (count < shown_.rows) {
        beginRemoveRows({}, count, shown_.rows - 1);
        shown_.rows = count;
        endRemoveRows();
    }
    first_ = first;
    if (count > shown_.rows) {
        beginInsertRows({}, shown_.rows, count - 1);
        shown_.rows = count;
        endInsertRows();
    }
    // Every model row now stands for another table row, so the whole window is announced.
    if (moved)
        WindowChanged(first_, first_ + shown_.rows - 1);
}

// Tells the views that table rows from `from` to `to` show other cells.
void TMergedTableModel::WindowChanged(std::int64_t from, std::int64_t to)
{
    // With `first_` 100 and 10 rows shown, table rows 95 to 103 give model rows 0 to 3.
    const int top = static_cast<int>(std::max<std::int64_t>(from - first_, 0));
    const int bottom = static_cast<int>(std::min<std::int64_t>(to - first_, shown_.rows - 1));
    // No overlap with the window, or no columns to name in an index, means nothing to announce.
    if (top > bottom || shown_.columns == 0)
        return;
    emit dataChanged(index(top, 0), index(bottom, shown_.columns - 1), {Qt::DisplayRole, Qt::EditRole});
    // The label column shows the rows' own labels, so those headings change with them.
    emit headerDataChanged(Qt::Vertical, top, bottom);
}

int TMergedTableModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_.rows; }

int TMergedTableModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : shown_.columns; }

std::string TMergedTableModel::CellBytes(std::int64_t row, int column) const
{
    // Model coordinates are data rows and data columns; the fixed ones are added to reach the
    // table's.
    return table_.Cell(column + shown_.fixedCols, row + shown_.fixedRows);
}

QString TMergedTableModel::CellText(std::int64_t row, int column) const { return TextOfBytes(CellBytes(row, column)); }

TShownText TMergedTableModel::CellShown(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r) const
{
    // Only a start that reached kShownBytes goes through WithoutCutCharacter; a shorter one goes
    // to ShownText as read.
    const std::string start = table_.CellStart(c, r, kShownBytes);
    return ShownText(start.size() < kShownBytes ? start : WithoutCutCharacter(start));
}

QVariant TMergedTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    // The model's row counts within the window; adding `first_` gives the table row.
    const std::int64_t row = first_ + index.row();
    switch (role) {
    case Qt::DisplayRole:
        // Display and escapes come from the same capped start, so the ranges fit the shown text;
        // the edit role below reads the whole cell.
        return CellShown(index.column() + shown_.fixedCols, row + shown_.fixedRows).text;
    case EscapesRole:
        return QVariant::fromValue(CellShown(index.column() + shown_.fixedCols, row + shown_.fixedRows).escapes);
    case Qt::EditRole:
        return CellText(row, index.column());
    case CodePageRole:
        // True when quorbel::IsUtf8 rejects the cell's bytes; the cell editor keeps this to write
        // the text back the same way.
        return !quorbel::IsUtf8(CellBytes(row, index.column()));
    case SizeRole:
        // The whole cell's size, though the display role shows at most kShownBytes of it.
        return qulonglong{table_.CellSize(index.column() + shown_.fixedCols, row + shown_.fixedRows)};
    default:
        return {};
    }
}

void TMergedTableModel::BeginCellEdit() { document_.BeginCellEdit(); }

bool TMergedTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    // Only these two roles write, and the role picks the encoding BytesOfText uses.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::EditRole && role != CodePageRole))
        return false;
    const std::string bytes = BytesOfText(WithoutBreaks(value.toString()), role == CodePageRole);
    // Window row to table row: `first_`, then the fixed rows, as in `data`.
    document_.EditCell(index.column() + shown_.fixedCols, first_ + index.row() + shown_.fixedRows, bytes);
    return true;
}

QString TMergedTableModel::RowSourceText(std::int64_t row) const
{
    const auto source = table_.RowSource(row + shown_.fixedRows);
    // The English locale makes the line number read the same whatever the system's locale.
    return source
        ? tr("%1, line %2")
              .arg(LegibleText(source->fileName), QLocale(QLocale::English).toString(qulonglong{source->line}))
        : QString();
}

// Asked for only when the mouse rests on a heading: nothing is kept per row
// or column beyond what the table keeps to show its cells, but for the
// titles' near matches.
QString TMergedTableModel::SourceText(int section, Qt::Orientation orientation) const
{
    // Row headings count within the window, so `first_` is added to reach the table row.
    if (orientation == Qt::Vertical)
        return RowSourceText(first_ + section);
    QStringList lines;
    // One line for each file that gave this column a title, followed by the near match's line if
    // it has one.
    for (const auto& source : table_.TitleSources(section + shown_.fixedCols))
        lines << QStringLiteral("%1: %2").arg(LegibleText(source.fileName), ShownText(source.title).text);
    if (const QString* nearMatch = NearMatch(section))
        lines << *nearMatch;
    return lines.join(QLatin1Char('\n'));
}

bool TMergedTableModel::FindNearMatches()
{
    std::vector<std::string> titles;
    if (HasTitleRow()) {
        titles.reserve(static_cast<std::size_t>(shown_.columns));
        // Titles are the table's row 0; without a title row the list stays empty and nothing
        // matches.
        for (int column = 0; column < shown_.columns; ++column)
            titles.push_back(table_.Cell(column + shown_.fixedCols, 0));
    }
    const std::vector<quorbel::TNearMatch> matches = quorbel::NearMatches(titles);
    std::vector<int> nearMatchOf;
    if (!matches.empty()) {
        // Filled only when some titles match, so `nearMatchOf_` stays empty otherwise; -1 marks a
        // column in no group.
        nearMatchOf.assign(titles.size(), -1);
        for (std::size_t group = 0; group < matches.size(); ++group)
            for (const std::size_t column : matches[group].columns)
                nearMatchOf[column] = static_cast<int>(group);
    }
    // The same rule on the same titles: a line for each group, in their order.
    QStringList lines = matches.empty() ? QStringList() : NearMatchWarnings(titles);
    // The caller repaints only the headings it must when nothing changed.
    if (nearMatchOf == nearMatchOf_ && lines == nearMatches_)
        return false;
    nearMatchOf_ = std::move(nearMatchOf);
    nearMatches_ = std::move(lines);
    return true;
}

const QString* TMergedTableModel::NearMatch(int section) const
{
    // A section past the end, as with the empty vector while nothing matches, has no near match.
    if (section < 0 || static_cast<std::size_t>(section) >= nearMatchOf_.size())
        return nullptr;
    const int group = nearMatchOf_[static_cast<std::size_t>(section)];
    return group >= 0 && group < nearMatches_.size() ? &nearMatches_[group] : nullptr;
}

QVariant TMergedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (section < 0)
        return {};
    switch (role) {
    case Qt::ToolTipRole: {
        const QString text = SourceText(section, orientation);
        // An empty text gives no tooltip.
        return text.isEmpty() ? QVariant() : text;
    }
    case NearMatchRole:
        // Only titles are matched; row headings never carry the mark.
        return orientation == Qt::Horizontal && NearMatch(section);
    case Qt::DisplayRole:
    case EscapesRole:
        break;
    default:
        return {};
    }
    // A view with no title row or label column gets no heading text from the table.
    if (orientation == Qt::Horizontal ? !HasTitleRow() : !HasLabelColumn())
        return {};
    // A title is table row 0 of its column; a label is table column 0 of its window row.
    const TShownText shown = orientation == Qt::Horizontal ? CellShown(section + shown_.fixedCols, 0)
                                                           : CellShown(0, first_ + section + shown_.fixedRows);
    return role == Qt::DisplayRole ? QVariant(shown.text) : QVariant::fromValue(shown.escapes);
}

Qt::ItemFlags TMergedTableModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    // Whether an edit is refused now is not asked here: every valid cell reports itself editable.
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

// A filter shows some rows of the whole order; a move among them alone
// would not reach the order that Save writes and Show all brings back.
std::optional<QString> TMergedTableModel::RowMoveRefused() const
{
    if (table_.RowOrder().Filtering())
        return tr("Rows are moved with every row shown: Data > Filter, Show all.");
    return document_.ChangeRefused();
}

bool TMergedTableModel::MoveTableRow(std::int64_t from, std::int64_t to)
{
    // From and to are counted among all table rows, not the window's; a move onto itself is
    // refused.
    if (RowMoveRefused() || from < 0 || to < 0 || from >= shown_.tableRows || to >= shown_.tableRows || from == to)
        return false;
    document_.MoveRow(from + shown_.fixedRows, to + shown_.fixedRows);
    return true;
}

bool TMergedTableModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild)
{
    if (count != 1 || sourceParent.isValid() || destinationParent.isValid() || sourceRow < 0 || sourceRow >= shown_.rows
        || destinationChild < 0 || destinationChild > shown_.rows)
        return false;
    // With `first_` 50, moving window row 2 to Qt's destination 6 moves table row 52 to 55.
    return MoveTableRow(first_ + sourceRow, first_ + FinalPlace(sourceRow, destinationChild));
}

bool TMergedTableModel::moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count,
                                    const QModelIndex& destinationParent, int destinationChild)
{
    // Qt's destination equal to the source or one past it would leave the column where it is.
    if (document_.ChangeRefused() || count != 1 || sourceParent.isValid() || destinationParent.isValid()
        || sourceColumn < 0 || sourceColumn >= shown_.columns || destinationChild < 0
        || destinationChild > shown_.columns || destinationChild == sourceColumn
        || destinationChild == sourceColumn + 1)
        return false;
    // The views are told by the document's ColumnMoving and ColumnMoved, not here.
    document_.MoveColumn(sourceColumn + shown_.fixedCols,
                         FinalPlace(sourceColumn, destinationChild) + shown_.fixedCols);
    return true;
}

void TMergedTableModel::CellsChanged(quorbel::TMergedTable::Index left, quorbel::TMergedTable::Index top,
                                     quorbel::TMergedTable::Index right, quorbel::TMergedTable::Index bottom)
{
    // Any title written may start or end a near match, so the near matches are worked out again.
    if (HasTitleRow() && top == 0) {
        // A title written may make or end a near match with any other.
        const bool nearMatchesChanged = FindNearMatches();
        // When the near matches changed, every title may gain or lose its mark; otherwise only the
        // written titles are asked for again.
        emit headerDataChanged(Qt::Horizontal, nearMatchesChanged ? 0 : static_cast<int>(left - shown_.fixedCols),
                               nearMatchesChanged ? shown_.columns - 1 : static_cast<int>(right - shown_.fixedCols));
    }
    // Clipped to the window: with one fixed row, `first_` 100 and 20 rows, table rows 50 to 110
    // give table rows 100 to 109, model rows 0 to 9.
    const std::int64_t from = std::max<std::int64_t>(top - shown_.fixedRows, first_);
    const std::int64_t to = std::min<std::int64_t>(bottom - shown_.fixedRows, first_ + shown_.rows - 1);
    // A change within the label column alone clips to no data column and sends no dataChanged.
    const int firstColumn = static_cast<int>(std::max<std::int64_t>(left - shown_.fixedCols, 0));
    const int lastColumn = static_cast<int>(std::min<std::int64_t>(right - shown_.fixedCols, shown_.columns - 1));
    if (from <= to && firstColumn <= lastColumn)
        emit dataChanged(index(static_cast<int>(from - first_), firstColumn),
                         index(static_cast<int>(to - first_), lastColumn), {Qt::DisplayRole, Qt::EditRole});
}

// Rows may move from and to anywhere in the table, in the window or not: the
// views learn which of the rows they show now show other cells.
void TMergedTableModel::RowMoved(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to)
{
    from -= shown_.fixedRows;
    to -= shown_.fixedRows;
    // WindowChanged clips the moved span to the window, so a move wholly outside it announces no
    // cells.
    WindowChanged(std::min(from, to), std::max(from, to));
    emit tableRowMoved(from, to);
}

// Rows that went or came back change the shape; every row shown may now
// show another.
void TMergedTableModel::RowsReordered()
{
    // The shape comes first so that `shown_.rows` is current when the window is announced.
    TableReshaped();
    WindowChanged(first_, first_ + shown_.rows - 1);
}

void TMergedTableModel::ColumnMoving(quorbel::TMergedTable::Index from, quorbel::TMergedTable::Index to)
{
    const int source = static_cast<int>(from - shown_.fixedCols);
    const int target = static_cast<int>(to - shown_.fixedCols);
    // The inverse of FinalPlace: column 2 ending at 4 gives Qt's destination 5.
    beginMoveColumns({}, source, source, {}, target > source ? target + 1 : target);
}

void TMergedTableModel::ColumnMoved()
{
    // Pairs with the begin call in ColumnMoving, which the document announces first.
    endMoveColumns();
    if (FindNearMatches())
        emit headerDataChanged(Qt::Horizontal, 0, shown_.columns - 1);
}

void TMergedTableModel::ColumnsRemoving(quorbel::TMergedTable::Index first, quorbel::TMergedTable::Index last)
{
    beginRemoveColumns({}, static_cast<int>(first - shown_.fixedCols), static_cast<int>(last - shown_.fixedCols));
}

void TMergedTableModel::ColumnsInserting(quorbel::TMergedTable::Index first, quorbel::TMergedTable::Index last)
{
    beginInsertColumns({}, static_cast<int>(first - shown_.fixedCols), static_cast<int>(last - shown_.fixedCols));
}

void TMergedTableModel::ColumnsChanged(bool removed)
{
    // The count is read again before the end call, so the views find the new number once they are
    // told.
    shown_.columns = TableShape().columns;
    if (removed)
        endRemoveColumns();
    else
        endInsertColumns();
    // The check on the count keeps the announced span from ending at -1 once every column is gone.
    if (FindNearMatches() && shown_.columns > 0)
        emit headerDataChanged(Qt::Horizontal, 0, shown_.columns - 1);
}
