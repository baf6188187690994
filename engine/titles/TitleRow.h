#pragma once

#include "files/Compression.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"
#include "text/DecodedCopies.h"
#include "titles/ColumnMap.h"
#include "titles/GivenColumns.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace quorbel {

// What the first line of a file tells a merge, read without its rows.
struct TTitleLine {
    // The titles as the table names them: empty ones named, repeats marked.
    std::vector<std::string> titles;
    // Whether a row follows; a file without rows adds no column.
    bool hasRows;
    // Where the rows are read, and the state of that file: the file itself,
    // or its copy in UTF-8.
    std::string path;
    TFileState state;
    // The title line by its hash: it may be gigabytes long.
    std::size_t hash;
    // How the file at `path` is compressed.
    TCompression compression;
};

// Reads the title line of a file and whether a row follows. A file without
// a title line, or with only a byte-order mark, is refused as empty. A file
// in UTF-16 is read as its UTF-8, and decoded whole, so that it fails where
// loading it in the window would: given `copies`, it is first copied, and
// its rows are read from the copy.
TTitleLine ReadTitleLine(const std::string& fileName, TDecodedCopies* copies = nullptr);

// The title row of a merge as it stands after each file, entry 0 for the
// label column.
class TTitleRow {
public:
    TTitleRow() : titles_(1) {}
    // A title row that holds the given columns and takes no more: see Place.
    explicit TTitleRow(const TGivenColumns& columns);

    // Maps the file's titles; a file with rows then widens the table and
    // lends each column it fills its title's letter case. Returns the table
    // column of each of the file's titles, nothing for a file without rows.
    std::vector<std::int32_t> Append(std::vector<std::string> titles, bool hasRows);

    // Append for a title row that holds given columns, file after file: a
    // file with rows finds the column of each title and lends none its
    // letter case. A title that lands in none of them is refused, naming the
    // file; so is one whose column could be told only by the files before.
    std::vector<std::int32_t> Place(std::vector<std::string> titles, bool hasRows, const std::string& fileName);

    std::size_t ColCount() const { return titles_.size(); }
    // The titles of the columns from 1 on.
    std::span<const std::string> Titles() const { return std::span(titles_).subspan(1); }

private:
    void RefuseUntold(const TColumnMap& map, const std::string& fileName);

    std::vector<std::string> titles_;
    // Where given columns came from.
    std::string columnsFile_;
    // For each given column, how many of them share its title.
    std::vector<std::size_t> sameTitleCount_;
    // The last of several given columns of one title that a file placed
    // before has filled, which shows that the file that made them came
    // before it.
    std::unordered_set<std::int32_t> filledLastOfSame_;
};

}  // namespace quorbel
