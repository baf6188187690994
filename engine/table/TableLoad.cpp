#include "table/TableLoad.h"

#include "files/Errors.h"
#include "table/RowReader.h"
#include "titles/Titles.h"

#include <new>

namespace quorbel {

namespace {

// The titles of a table, by position, that a file's titles may land in;
// entry 0 is the label column's. A column of file names takes no file's
// column, whose cells it would hide behind the names: its title stands
// empty here, which no file's title is.
std::vector<std::string_view> TableTitles(const TMergedTable& table)
{
    TRowReader rows(table);
    const std::span<const std::string_view> titles = rows.Cells(0);
    std::vector<std::string_view> open(titles.begin(), titles.end());
    for (std::size_t c = 1; c < open.size(); ++c) {
        if (table.HoldsFileNames(static_cast<TMergedTable::Index>(c)))
            open[c] = {};
    }
    return open;
}

}  // namespace

void GetFileOfList(const TMergedTable& table, const std::string& fileName, T2dVariantArrayString& block, int titleLine,
                   int firstDataLine, const TReadProgress& progress)
{
    FillBlock(table, TTextFile::Read(fileName, progress), fileName, block, titleLine, firstDataLine);
}

namespace {

// Whether the title line is missing: beyond the file's lines, or in a file
// of only a byte-order mark.
bool NoTitleLine(const TTextFile& file, std::size_t titleIndex)
{
    if (titleIndex >= file.LineCount())
        return true;
    return titleIndex == 0 && OnlyAByteOrderMark(file.Line(0), file.NextLineStart(0) > file.Line(0).size());
}

void LayOutBlock(const TMergedTable& table, const std::shared_ptr<const TTextFile>& file, const std::string& fileName,
                 T2dVariantArrayString& block, int titleLine, int firstDataLine)
{
    const auto titleIndex = static_cast<std::size_t>(titleLine - 1);
    if (NoTitleLine(*file, titleIndex))
        throw EListError(titleLine - 1, fileName);
    TColumnMap map =
        MapTitles(NormaliseTitles(TitleFields(file->Line(titleIndex), fileName), fileName), TableTitles(table));
    const std::vector<std::int32_t>& columns = map.Values.front();
    std::size_t width = 0;
    for (const std::int32_t column : columns)
        width = std::max(width, static_cast<std::size_t>(column));
    block.ColNames.assign(width, std::string());
    for (std::size_t field = 0; field < columns.size(); ++field)
        block.ColNames[static_cast<std::size_t>(columns[field] - 1)] = std::move(map.ColNames[field]);
    block.Values = TBlockValues(file, fileName, titleIndex, static_cast<std::size_t>(firstDataLine - 1),
                                FieldOfColumn(columns, width));
}

}  // namespace

void FillBlock(const TMergedTable& table, const std::shared_ptr<const TTextFile>& file, const std::string& fileName,
               T2dVariantArrayString& block, int titleLine, int firstDataLine)
{
    try {
        LayOutBlock(table, file, fileName, block, titleLine, firstDataLine);
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(fileName);
    }
}

}  // namespace quorbel
