#pragma once

#include "TextFile.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// The data rows of one file laid out in the merged table's column positions:
// row i, block column k is a view into the file's own bytes, so a block of a
// gigabyte file holds no copy of it and no cell of its own.
class TBlockValues {
public:
    TBlockValues() = default;
    // Rows are the file's lines from firstLine on; fieldOfColumn[k] is the
    // file field that lands in block column k, or -1 where none does.
    TBlockValues(std::shared_ptr<const TTextFile> file, std::size_t firstLine,
                 std::vector<std::int32_t> fieldOfColumn);

    std::size_t RowCount() const;
    std::size_t Width() const { return fieldOfColumn_.size(); }
    std::string_view Cell(std::size_t row, std::size_t column) const;

    const std::shared_ptr<const TTextFile>& File() const { return file_; }
    std::size_t FirstLine() const { return firstLine_; }
    const std::vector<std::int32_t>& FieldOfColumn() const { return fieldOfColumn_; }

private:
    std::shared_ptr<const TTextFile> file_;
    std::size_t firstLine_ = 0;
    std::vector<std::int32_t> fieldOfColumn_;
};

// The file block: what the reader makes of one file and the table appends.
// The second and fourth members are part of the block's layout; nothing sets
// them.
struct T2dVariantArrayString {
    TBlockValues Values;
    std::string Caption;
    std::vector<std::string> ColNames;
    std::vector<std::string> Remarks;
};

// The column map of one file while it is read: Values holds one row with the
// table column (1-based) of each file column, ColNames the file's titles.
struct T2dVariantArrayDouble {
    std::vector<std::vector<std::int32_t>> Values;
    std::string Caption;
    std::vector<std::string> ColNames;
    std::vector<std::string> Remarks;
};

}  // namespace quorbel
