/*
 * Builds the line ends that the source column adds to the merge. The constructor makes them all at
 * once, before any file is read. The title row gets a tab, the title and CR LF; each file gets the
 * same with its name in place of the title. Copying rows then only picks the ready string for a
 * file's index. A file name holding a tab or line break is refused, and so is a file with a title
 * whose key matches the column's title.
 */
#include "stream/SourceColumn.h"

#include "files/Errors.h"
#include "titles/TitleKey.h"

namespace quorbel {

namespace {

// For the cell "a.txt" this gives "\ta.txt\r\n"; the tab opens the extra last column.
std::string LineEndWith(std::string_view cell)
{
    std::string lineEnd = "\t";
    lineEnd.append(cell).append("\r\n");
    return lineEnd;
}

// The tab or line break that keeps a name out of a cell, written so that
// the message stays on one line.
std::string Escaped(std::string_view text)
{
    // A backslash is doubled, so a name holding a real tab shows as x\ty while one holding a
    // backslash and a t shows as x\\ty.
    std::string escaped;
    for (const char c : text) {
        switch (c) {
        case '\t':
            escaped += "\\t";
            break;
        case '\r':
            escaped += "\\r";
            break;
        case '\n':
            escaped += "\\n";
            break;
        case '\\':
            escaped += "\\\\";
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

}  // namespace

bool FitsInACell(std::string_view text) { return text.find_first_of("\t\r\n") == std::string_view::npos; }

TSourceColumn::TSourceColumn(std::string title, const std::vector<std::string>& fileNames)
    : title_(std::move(title)), titleRowEnd_(LineEndWith(title_))
{
    // rowEnds_ keeps the order of fileNames, so RowEnd(i) is the end for fileNames[i].
    rowEnds_.reserve(fileNames.size());
    for (const std::string& name : fileNames) {
        if (!FitsInACell(name))
            throw EQuorbelError("The file name \"" + Escaped(name)
                                + "\" cannot stand in the source column: it holds a tab or line break");
        rowEnds_.push_back(LineEndWith(name));
    }
}

void TSourceColumn::RefuseItsTitleAmong(const std::vector<std::string>& titles, const std::string& fileName) const
{
    for (const std::string& title : titles) {
        if (SameTitleKey(title, title_))
            throw EQuorbelError(AboutFile(
                fileName, "its title \"" + title + "\" matches the source column's title \"" + title_ + "\""));
    }
}

}  // namespace quorbel
