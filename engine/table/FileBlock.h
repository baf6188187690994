#pragma once

#include "text/ColumnFields.h"
#include "text/TextFile.h"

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
    // Rows are the file's lines from firstLine on; column k of fields tells
    // which file field lands in block column k. The file's name and title
    // line are kept to tell the user later where rows and titles came from.
    TBlockValues(std::shared_ptr<const TTextFile> file, std::string fileName, std::size_t titleLine,
                 std::size_t firstLine, TColumnFields fields);

    std::size_t RowCount() const;
    std::size_t Width() const { return fields_.Size(); }
    std::string_view Cell(std::size_t row, std::size_t column) const;

    const std::shared_ptr<const TTextFile>& File() const { return file_; }
    const std::string& FileName() const { return fileName_; }
    std::size_t TitleLine() const { return titleLine_; }
    std::size_t FirstLine() const { return firstLine_; }
    const TColumnFields& Fields() const { return fields_; }

private:
    std::shared_ptr<const TTextFile> file_;
    std::string fileName_;
    std::size_t titleLine_ = 0;
    std::size_t firstLine_ = 0;
    TColumnFields fields_;
};

// What the reader makes of one file and the table appends. Caption and
// Remarks belong to the block's documented layout; nothing sets them.
struct TFileBlock {
    TBlockValues Values;
    std::string Caption;
    std::vector<std::string> ColNames;
    std::vector<std::string> Remarks;
};

// The window's name for a file block.
using T2dVariantArrayString = TFileBlock;

}  // namespace quorbel
