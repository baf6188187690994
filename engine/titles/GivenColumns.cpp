#include "titles/GivenColumns.h"

#include "files/Errors.h"
#include "text/LineReader.h"
#include "titles/TitleKey.h"
#include "titles/Titles.h"

#include <new>

namespace quorbel {

TGivenColumns ReadGivenColumns(const std::string& fileName)
{
    try {
        // As bytes: a first title may begin with the bytes of a UTF-16 mark.
        TLineReader reader;
        reader.Open(fileName, 0, 0);
        std::string_view titleLine;
        if (!reader.NextLine(titleLine))
            throw EQuorbelError(AboutFile(fileName, "it holds no title line to take the columns from"));
        TGivenColumns columns{fileName, {}};
        // A merge of no column writes an empty title line, which a file to
        // merge may not have.
        if (!titleLine.empty()) {
            for (const std::string_view title : TitleFields(titleLine, fileName))
                columns.titles.emplace_back(title);
        }
        return columns;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(fileName);
    }
}

std::string TakeSourceColumn(TGivenColumns& columns, std::string_view title)
{
    if (columns.titles.empty() || !SameTitleKey(columns.titles.back(), title))
        throw EQuorbelError(
            AboutFile(columns.fileName, "its columns do not end in the source column \"" + std::string(title) + "\""));
    std::string taken = std::move(columns.titles.back());
    columns.titles.pop_back();
    return taken;
}

}  // namespace quorbel
