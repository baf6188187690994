#include "table/ColumnSources.h"

#include "titles/TitleRow.h"

namespace quorbel {

// Two titles of one file can land in one column; the later one fills it,
// and its spelling is the one that counts.
TColumnSources ReadColumnSources(const std::vector<std::string>& fileNames)
{
    TColumnSources sources;
    TTitleRow titleRow;
    for (std::size_t file = 0; file < fileNames.size(); ++file) {
        const TTitleLine titleLine = ReadTitleLine(fileNames[file]);
        sources.filesWithRows.push_back(titleLine.hasRows);
        sources.compressions.push_back(titleLine.compression);
        const std::vector<std::int32_t> columns = titleRow.Append(titleLine.titles, titleLine.hasRows);
        sources.sources.resize(titleRow.ColCount() - 1);
        for (std::size_t k = 0; k < columns.size(); ++k) {
            std::vector<TColumnSource>& fillers = sources.sources[static_cast<std::size_t>(columns[k]) - 1];
            if (!fillers.empty() && fillers.back().file == file)
                fillers.back().spelling = titleLine.titles[k];
            else
                fillers.push_back({file, titleLine.titles[k]});
        }
    }
    const std::span<const std::string> titles = titleRow.Titles();
    sources.titles.assign(titles.begin(), titles.end());
    return sources;
}

}  // namespace quorbel
