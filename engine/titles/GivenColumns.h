#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// The columns of a merge as the title line of its result names them, taken
// from a file rather than worked out from the files' own title lines, so
// that any part of a list of files can be merged on its own into the
// columns of the whole list.
struct TGivenColumns {
    // Where they were read, for messages.
    std::string fileName;
    std::vector<std::string> titles;
};

// Reads the first line of `fileName` as a merge writes its title row: one
// byte-order mark more in front of a first title that begins with one, and
// nothing but a line end where the merge has no column. A file without a
// line is refused.
TGivenColumns ReadGivenColumns(const std::string& fileName);

// Takes the last column off, where a merge with a source column titled
// `title` wrote that column, and returns its title as the columns spell it.
// Columns that do not end in it, by the title rule, are refused: they were
// worked out without it.
std::string TakeSourceColumn(TGivenColumns& columns, std::string_view title);

}  // namespace quorbel
