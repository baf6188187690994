/*
 * Presents a quorbel::TMergedTable to Qt views, keeping the fixed title row and label column out
 * of the cell grid and serving them as header text instead. shown_ holds the shape the views were
 * last told of, and every cell index is shifted by the fixed counts before the table is asked.
 * TableReshaped must follow each change of the table's shape so the views hear it as inserts or as
 * a reset. Edits and single-section moves go straight into the table.
 */
#include "MergedTableModel.h"

#include "ByteText.h"

#include <algorithm>
#include <climits>

namespace {

// A cell shows at most this many bytes: they make a line wider than any
// screen, and laying out a cell of a gigabyte would bring the window down.
constexpr std::size_t kShownBytes = 4096;

// Counts the data rows or columns left after the fixed ones, capped at INT_MAX because Qt counts
// are int; 10 table rows with a title row give 9.
int ShownCount(quorbel::TMergedTable::Index count, quorbel::TMergedTable::Index fixed)
{
    return static_cast<int>(std::min<quorbel::TMergedTable::Index>(count - fixed, INT_MAX));
}

// A tab or line break in a cell would split it when the saved file is read
// back, so each becomes a blank.
QString WithoutBreaks(QString text)
{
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
    // Moving section 2 to destinationChild 5 lands it at 4, because it leaves its old place first;
    // moving it to 0 lands it at 0.
    return destinationChild > source ? destinationChild - 1 : destinationChild;
}

}  // namespace

TMergedTableModel::TMergedTableModel(quorbel::TMergedTable& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table), shown_(TableShape())
{
}

TMergedTableModel::TShape TMergedTableModel::TableShape() const
{
    return {ShownCount(table_.RowCount(), table_.FixedRows()), ShownCount(table_.ColCount(), table_.FixedCols()),
            table_.FixedRows(), table_.FixedCols()};
}

// The table only grows between two emptyings, so growth arrives as inserted
// rows and columns, which keeps the views' section sizes; whatever else
// changed the shape resets them.
void TMergedTableModel::TableReshaped()
{
    const TShape now = TableShape();
    // A change in the fixed rows or columns, or any shrinking, cannot be told as inserts, so the
    // views reset.
    if (now.fixedRows != shown_.fixedRows || now.fixedCols != shown_.fixedCols || now.rows < shown_.rows ||
        now.columns < shown_.columns) {
        beginResetModel();
        shown_ = now;
        endResetModel();
        return;
    }
    if (now.columns > shown_.columns) {
        // New columns are announced before new rows, with shown_ updated between begin and end, so
        // the counts the views read afterwards match.
        beginInsertColumns({}, shown_.columns, now.columns - 1);
        shown_.columns = now.columns;
        endInsertColumns();
    }
    if (now.rows > shown_.rows) {
        beginInsertRows({}, shown_.rows, now.rows - 1);
        shown_.rows = now.rows;
        endInsertRows();
    }
    // The whole title row is announced as changed after each reshape, because the shown titles are
    // read from the table.
    if (HasTitleRow())
        emit headerDataChanged(Qt::Horizontal, 0, shown_.columns - 1);
}

int TMergedTableModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_.rows;
}

int TMergedTableModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : shown_.columns;
}

std::string TMergedTableModel::CellBytes(const QModelIndex& index) const
{
    return table_.Cell(index.column() + shown_.fixedCols, index.row() + shown_.fixedRows);
}

QString TMergedTableModel::ShownText(quorbel::TMergedTable::Index c, quorbel::TMergedTable::Index r) const
{
    // Only the first kShownBytes are fetched; a start that reaches the limit may end partway
    // through a character, so WithoutCutCharacter trims it, while a shorter start is the whole
    // cell.
    const std::string start = table_.CellStart(c, r, kShownBytes);
    return TextOfBytes(start.size() < kShownBytes ? start : WithoutCutCharacter(start));
}

QVariant TMergedTableModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return {};
    const auto c = index.column() + shown_.fixedCols;
    const auto r = index.row() + shown_.fixedRows;
    switch (role) {
    case Qt::DisplayRole:
        return ShownText(c, r);
    case Qt::EditRole:
        // Editing gets the whole cell, not the capped display text.
        return TextOfBytes(CellBytes(index));
    case Latin1Role:
        // True when the cell's bytes are not valid UTF-8.
        return !IsUtf8(CellBytes(index));
    case SizeRole:
        return qulonglong{table_.CellSize(c, r)};
    default:
        return {};
    }
}

bool TMergedTableModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid) || (role != Qt::EditRole && role != Latin1Role))
        return false;
    // Writing through Latin1Role asks BytesOfText for Latin-1 bytes; EditRole passes false.
    const std::string bytes = BytesOfText(WithoutBreaks(value.toString()), role == Latin1Role);
    table_.SetCell(index.column() + shown_.fixedCols, index.row() + shown_.fixedRows, bytes);
    emit dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

QVariant TMergedTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal)
        return HasTitleRow() ? ShownText(section + shown_.fixedCols, 0) : QVariant();
    return HasLabelColumn() ? ShownText(0, section + shown_.fixedRows) : QVariant();
}

Qt::ItemFlags TMergedTableModel::flags(const QModelIndex& index) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid))
        return Qt::NoItemFlags;
    return Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsEditable;
}

bool TMergedTableModel::moveRows(const QModelIndex& sourceParent, int sourceRow, int count,
                                 const QModelIndex& destinationParent, int destinationChild)
{
    // Only one section moves at a time; destinationChild may equal the count, which means after
    // the last section.
    if (count != 1 || sourceRow < 0 || sourceRow >= shown_.rows || destinationChild < 0 ||
        destinationChild > shown_.rows ||
        !beginMoveRows(sourceParent, sourceRow, sourceRow, destinationParent, destinationChild))
        return false;
    // Both places are shifted past the fixed rows, so a title row never moves.
    table_.MoveRow(sourceRow + shown_.fixedRows, FinalPlace(sourceRow, destinationChild) + shown_.fixedRows);
    endMoveRows();
    return true;
}

bool TMergedTableModel::moveColumns(const QModelIndex& sourceParent, int sourceColumn, int count,
                                    const QModelIndex& destinationParent, int destinationChild)
{
    if (count != 1 || sourceColumn < 0 || sourceColumn >= shown_.columns || destinationChild < 0 ||
        destinationChild > shown_.columns ||
        !beginMoveColumns(sourceParent, sourceColumn, sourceColumn, destinationParent, destinationChild))
        return false;
    table_.MoveColumn(sourceColumn + shown_.fixedCols,
                      FinalPlace(sourceColumn, destinationChild) + shown_.fixedCols);
    endMoveColumns();
    return true;
}
