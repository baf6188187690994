/*
 * Works out from title lines alone which file fills each merged column, under which spelling.
 * ReadColumnSources reads each file's title line in turn, lets a TTitleRow place its titles in
 * table columns, and records the file with AddFileSources and, given keys, AddTitleKeys. A file's
 * place is its index in filesWithRows, so each file must be added once, in merge order.
 */
#include "titles/ColumnSources.h"

#include "titles/TitleKey.h"
#include "titles/TitleRow.h"

namespace quorbel {

// Two titles of one file can land in one column; the later one fills it,
// and its spelling is the one that counts.
void AddFileSources(TColumnSources& sources, const std::vector<std::string>& titles,
                    const std::vector<std::int32_t>& columns, std::size_t columnCount)
{
    const std::size_t file = sources.filesWithRows.size();
    sources.filesWithRows.push_back(!columns.empty());
    // Columns this file adds get empty filler lists.
    sources.sources.resize(columnCount);
    for (std::size_t k = 0; k < columns.size(); ++k) {
        // Columns count from 1. Fillers are in file order, so a second title of the same file
        // finds the file already last.
        std::vector<TColumnSource>& fillers = sources.sources[static_cast<std::size_t>(columns[k]) - 1];
        if (!fillers.empty() && fillers.back().file == file)
            fillers.back().spelling = titles[k];
        else
            fillers.push_back({file, titles[k]});
    }
}

void AddTitleKeys(TTitleKeysOfFiles& files, const std::vector<std::string>& titles)
{
    // A set is added even for a file without titles, so the sets stay in step with the files.
    std::unordered_set<std::string>& keys = files.emplace_back();
    for (const std::string& title : titles)
        keys.insert(TitleKey(title));
}

TColumnSources ReadColumnSources(const std::vector<std::string>& fileNames, TTitleKeysOfFiles* keys)
{
    TColumnSources sources;
    TTitleRow titleRow;
    for (const std::string& fileName : fileNames) {
        const TTitleLine titleLine = ReadTitleLine(fileName);
        sources.compressions.push_back(titleLine.compression);
        const std::vector<std::int32_t> columns = titleRow.Append(titleLine.titles, titleLine.hasRows);
        AddFileSources(sources, titleLine.titles, columns, titleRow.ColCount() - 1);
        if (keys)
            AddTitleKeys(*keys, titleLine.titles);
    }
    const std::span<const std::string> titles = titleRow.Titles();
    sources.titles.assign(titles.begin(), titles.end());
    return sources;
}

}  // namespace quorbel
