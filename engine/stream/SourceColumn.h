#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Whether a text can stand in one cell of a tab-separated line: it holds no
// tab and no line break.
bool FitsInACell(std::string_view text);

// A last column of the merged table that holds, in each row, the name of the
// file the row came from. It costs the merge nothing but a longer line end
// per file: a tab, the file's name, CR LF.
class TSourceColumn {
public:
    // `title` must fit in a cell and not be empty. Refuses a file name that
    // does not fit in a cell, before any file is read.
    TSourceColumn(std::string title, const std::vector<std::string>& fileNames);

    const std::string& Title() const { return title_; }
    // Refuses a file whose titles include the column's own, by the title
    // rule: two columns of one title could not be told apart.
    void RefuseItsTitleAmong(const std::vector<std::string>& titles, const std::string& fileName) const;
    // What ends the title row, and each row of the file numbered `file`.
    std::string_view TitleRowEnd() const { return titleRowEnd_; }
    std::string_view RowEnd(std::size_t file) const { return rowEnds_[file]; }

private:
    std::string title_;
    std::string titleRowEnd_;
    std::vector<std::string> rowEnds_;
};

}  // namespace quorbel
