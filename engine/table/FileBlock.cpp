/*
 * Reads a block's cells on demand from a shared text file. Rows are the file's lines from
 * firstLine_ on. A cell is the field that fields_ assigns to a column in that line.
 */
#include "table/FileBlock.h"

namespace quorbel {

TBlockValues::TBlockValues(std::shared_ptr<const TTextFile> file, std::string fileName, std::size_t titleLine,
                           std::size_t firstLine, TColumnFields fields)
    : file_(std::move(file)), fileName_(std::move(fileName)), titleLine_(titleLine), firstLine_(firstLine),
      fields_(std::move(fields))
{
}

std::size_t TBlockValues::RowCount() const
{
    // With no file, or no line at or past firstLine_, the block has zero rows rather than an
    // underflowed count.
    if (!file_ || file_->LineCount() <= firstLine_)
        return 0;
    return file_->LineCount() - firstLine_;
}

std::string_view TBlockValues::Cell(std::size_t row, std::size_t column) const
{
    const std::string_view line = file_->Line(firstLine_ + row);
    const std::int32_t field = fields_.FieldIn(column, line);
    // A negative field means the line has nothing for this column, so the cell is empty.
    if (field < 0)
        return {};
    return FieldOf(line, static_cast<std::size_t>(field));
}

}  // namespace quorbel
