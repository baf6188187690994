/*
 * Builds the title row of a merge one file at a time. ReadTitleLine reads a file's first line as
 * normalised titles, switching to a UTF-8 copy for UTF-16 files when copies are kept. Those titles
 * then go to Append, which widens titles_, or, for a row built from given columns, to Place, which
 * only looks columns up. titles_ keeps the label column at index 0, so the 1-based columns
 * MapTitles returns index it directly. sameTitleCount_ comes from the given-columns constructor,
 * and filledLastOfSame_ grows with each Place call, so Place must see files in merge order.
 */
#include "titles/TitleRow.h"

#include "files/Errors.h"
#include "text/LineReader.h"
#include "titles/TitleIds.h"
#include "titles/Titles.h"

#include <algorithm>
#include <functional>
#include <new>
#include <unordered_map>

namespace quorbel {

TTitleLine ReadTitleLine(const std::string& fileName, TDecodedCopies* copies)
{
    try {
        TLineReader reader(fileName);
        std::string path = fileName;
        TFileState state = reader.File().State();
        // Only with copies does the reader move to the UTF-8 copy; path and state then describe
        // the copy, so the rows are later read from it.
        if (copies && reader.Encoding() != TUtf16Order::kNone) {
            TDecodedCopy copy = copies->Add(fileName, reader.Encoding(), state);
            reader.Open(copy.path, 0, 0, fileName);
            path = std::move(copy.path);
            state = copy.state;
        }
        std::string_view titleLine;
        // An offset past the line's length means a line end followed, so a lone mark followed by a
        // line end is not refused as empty.
        if (!reader.NextLine(titleLine) || OnlyAByteOrderMark(titleLine, reader.Offset() > titleLine.size()))
            throw EListError(0, fileName);
        TTitleLine read{NormaliseTitles(TitleFields(titleLine, fileName), fileName),
                        false,
                        std::move(path),
                        state,
                        std::hash<std::string_view>()(titleLine),
                        reader.Compression()};
        read.hasRows = reader.HasMore();
        // Decoded to its end, a file in UTF-16 fails where the merge fails.
        if (!copies && reader.Encoding() != TUtf16Order::kNone) {
            while (!reader.AtEnd()) {
                reader.TakeTo(reader.End());
                reader.ReadMore();
            }
        }
        return read;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(fileName);
    }
}

std::vector<std::int32_t> TTitleRow::Append(std::vector<std::string> titles, bool hasRows)
{
    const std::vector<std::string_view> current(titles_.begin(), titles_.end());
    TColumnMap map = MapTitles(std::move(titles), current);
    std::vector<std::int32_t>& columns = map.Values.front();
    if (!hasRows)
        return {};
    // The largest column plus one is the size needed: a table of 3 titles, entry 0 included, to
    // which the file adds 2 new columns gets width 4 and so 5 entries.
    const std::int32_t width = *std::max_element(columns.begin(), columns.end());
    if (static_cast<std::size_t>(width) + 1 > titles_.size())
        titles_.resize(static_cast<std::size_t>(width) + 1);
    // Each column the file fills takes the file's spelling, so a later file with rows overwrites
    // the letter case an earlier one gave.
    for (std::size_t k = 0; k < columns.size(); ++k)
        titles_[static_cast<std::size_t>(columns[k])] = std::move(map.ColNames[k]);
    return columns;
}

TTitleRow::TTitleRow(const TGivenColumns& columns)
    : titles_(1), columnsFile_(columns.fileName), sameTitleCount_(1 + columns.titles.size())
{
    titles_.insert(titles_.end(), columns.titles.begin(), columns.titles.end());
    TTitleIds numbering;
    std::vector<TTitleId> ids;
    std::unordered_map<TTitleId, std::size_t, TTitleIdHash> counts;
    // Titles are counted by key without their marks plus the number of marks, so "A (Copy)" and "a
    // (copy)" count as one.
    for (const std::string& title : columns.titles)
        ++counts[ids.emplace_back(numbering.Of(title))];
    for (std::size_t j = 0; j < ids.size(); ++j)
        sameTitleCount_[j + 1] = counts[ids[j]];
}

std::vector<std::int32_t> TTitleRow::Place(std::vector<std::string> titles, bool hasRows, const std::string& fileName)
{
    if (!hasRows)
        return {};
    const std::vector<std::string_view> current(titles_.begin(), titles_.end());
    const TColumnMap map = MapTitles(std::move(titles), current);
    const std::vector<std::int32_t>& columns = map.Values.front();
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // MapTitles numbers unmatched titles from titles_.size() upward, so such a column means no
        // given column matched.
        if (static_cast<std::size_t>(columns[k]) >= titles_.size())
            throw EQuorbelError(AboutFile(
                fileName, "its title \"" + map.ColNames[k] + "\" is in none of the columns of " + columnsFile_));
    }
    RefuseUntold(map, fileName);
    return columns;
}

// Copies marked in order can give a file two titles of one key ("X (Copy)
// (Copy)" and "x (copy)" marked once more), and its first file with rows
// makes as many columns of it, which every later file reaches only at the
// last of them. A file with as many titles of that key may be that first
// one, or a later one: only the files before it can tell.
void TTitleRow::RefuseUntold(const TColumnMap& map, const std::string& fileName)
{
    const std::vector<std::int32_t>& columns = map.Values.front();
    std::unordered_map<std::int32_t, std::size_t> titlesOfColumn;
    for (const std::int32_t column : columns)
        ++titlesOfColumn[column];
    for (std::size_t k = 0; k < columns.size(); ++k) {
        const std::size_t same = sameTitleCount_[static_cast<std::size_t>(columns[k])];
        // Where two given columns share a key and the file sends both of its matching titles to
        // one of them, the file is refused unless an earlier file already filled that column.
        if (same > 1 && titlesOfColumn[columns[k]] == same && !filledLastOfSame_.contains(columns[k]))
            throw EQuorbelError(AboutFile(fileName,
                                          "its title \"" + map.ColNames[k] + "\" matches " + std::to_string(same)
                                              + " columns of " + columnsFile_
                                              + ", which only the files before it could tell apart"));
    }
    // Recorded only after the check, so that a file cannot vouch for itself.
    for (const auto& [column, count] : titlesOfColumn) {
        if (sameTitleCount_[static_cast<std::size_t>(column)] > 1)
            filledLastOfSame_.insert(column);
    }
}

}  // namespace quorbel
