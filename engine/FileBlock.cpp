/*
 * Gives a block's rows as the shared file's lines from firstLine on, mapping each block column to
 * a file field.
 */
#include "FileBlock.h"

namespace quorbel {

TBlockValues::TBlockValues(std::shared_ptr<const TTextFile> file, std::size_t firstLine,
                           std::vector<std::int32_t> fieldOfColumn)
    : file_(std::move(file)), firstLine_(firstLine), fieldOfColumn_(std::move(fieldOfColumn))
{
}

std::size_t TBlockValues::RowCount() const
{
    // A missing file, or one with no lines past firstLine, has zero rows rather than a
    // wrapped-around count.
    if (!file_ || file_->LineCount() <= firstLine_)
        return 0;
    return file_->LineCount() - firstLine_;
}

std::string_view TBlockValues::Cell(std::size_t row, std::size_t column) const
{
    const std::int32_t field = fieldOfColumn_[column];
    if (field < 0)
        return {};
    return FieldOf(file_->Line(firstLine_ + row), static_cast<std::size_t>(field));
}

}  // namespace quorbel
