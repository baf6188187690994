/*
 * Turns each change into a command pushed on the undo stack, which runs it at once; Append and
 * Clear change the table directly, empty the stack and tell the model the table was reshaped.
 */
#include "TableDocument.h"

#include "ByteText.h"
#include "MergedTableModel.h"

#include <algorithm>

TTableDocument::TTableDocument(QObject* parent)
    : QObject(parent), undo_(this), model_(new TMergedTableModel(*this, this))
{
}

void TTableDocument::Append(quorbel::T2dVariantArrayString block)
{
    // Emptied first, as stored commands name cells by place and the new shape would give those
    // places other cells.
    undo_.clear();
    table_.WriteSingleFileToStringGrid(std::move(block));
    model_->TableReshaped();
}

void TTableDocument::Clear()
{
    undo_.clear();
    table_.DeleteDataTable();
    model_->TableReshaped();
}

void TTableDocument::EditCell(Index c, Index r, std::string text)
{
    // Closing an editor writes its text once more; an unchanged cell is no
    // step to undo.
    if (table_.CellSize(c, r) == text.size() && table_.Cell(c, r) == text)
        return;
    undo_.push(new TEditCellCommand(Parts(), c, r, std::move(text), cellEdits_));
}

std::int64_t TTableDocument::Paste(Index c, Index r, std::vector<std::vector<std::string>> rows)
{
    std::int64_t leftOut = 0;
    // Example: 10 rows, r = 8 and 5 rows give 2 that fit; the other 3 get a fit of 0, so all their
    // cells are counted as left out.
    const auto rowsThatFit = static_cast<std::size_t>(std::clamp<Index>(table_.RowCount() - r, 0, rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const auto fit = row < rowsThatFit ? static_cast<std::size_t>(std::max<Index>(table_.ColCount() - c, 0)) : 0;
        if (rows[row].size() > fit) {
            leftOut += static_cast<std::int64_t>(rows[row].size() - fit);
            rows[row].resize(fit);
        }
    }
    rows.resize(rowsThatFit);
    InEncodingShown(c, r, rows);
    // When no cell fits, no step is pushed, yet the left-out count is still returned.
    if (std::any_of(rows.begin(), rows.end(), [](const auto& row) { return !row.empty(); }))
        undo_.push(new TPasteCommand(Parts(), c, r, std::move(rows)));
    return leftOut;
}

// What is pasted is stored as if typed: in the code page where the cell
// shows in it, so that a cell copied and pasted back keeps its bytes.
void TTableDocument::InEncodingShown(Index c, Index r, std::vector<std::vector<std::string>>& rows) const
{
    for (std::size_t row = 0; row < rows.size(); ++row) {
        for (std::size_t column = 0; column < rows[row].size(); ++column) {
            std::string& cell = rows[row][column];
            const bool ascii = std::all_of(cell.begin(), cell.end(), [](char byte) { return (byte & 0x80) == 0; });
            // ASCII reads alike in both encodings; other text goes to the code page only when the
            // cell it replaces is not UTF-8.
            if (!ascii && !IsUtf8(table_.Cell(c + static_cast<Index>(column), r + static_cast<Index>(row))))
                cell = BytesOfText(QString::fromStdString(cell), true);
        }
    }
}

void TTableDocument::Delete(TRectangle area)
{
    // Keeps the fixed title row and label column out: with one fixed column, a rectangle from
    // column 0 starts at 1.
    area.left = std::max<Index>(area.left, table_.FixedCols());
    area.top = std::max<Index>(area.top, table_.FixedRows());
    area.right = std::min(area.right, table_.ColCount() - 1);
    area.bottom = std::min(area.bottom, table_.RowCount() - 1);
    if (area.left > area.right || area.top > area.bottom)
        return;
    undo_.push(new TDeleteCommand(Parts(), area));
}

void TTableDocument::MoveRow(Index from, Index to)
{
    undo_.push(new TMoveRowCommand(Parts(), from, to));
}

void TTableDocument::MoveColumn(Index from, Index to)
{
    undo_.push(new TMoveColumnCommand(Parts(), from, to));
}
