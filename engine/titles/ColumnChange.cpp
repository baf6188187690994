/*
 * Settles how near-matching columns are treated and what every column becomes. NearJoins takes
 * each near match and, through FindFileFillingTwo, keeps it apart where one file fills two of its
 * columns. ChangeColumns then folds joined columns into their match's first. Given title keys, it
 * drops columns whose titles some file lacks, giving each old column its new place.
 */
#include "titles/ColumnChange.h"

#include "titles/TitleKey.h"

#include <algorithm>

namespace quorbel {

namespace {

// Where the near match is kept apart, the first file that fills two of its
// columns, and which.
void FindFileFillingTwo(const TColumnSources& sources, TNearJoin& join)
{
    // For each file, the match's columns it fills, in the match's order.
    std::vector<std::vector<std::size_t>> columnsOfFile(sources.filesWithRows.size());
    for (const std::size_t column : join.match.columns) {
        for (const TColumnSource& filler : sources.sources[column])
            columnsOfFile[filler.file].push_back(column);
    }
    for (std::size_t file = 0; file < columnsOfFile.size(); ++file) {
        if (columnsOfFile[file].size() > 1) {
            // Keeps the match apart, naming the lowest such file and the first two of its columns.
            join = {join.match, false, file, columnsOfFile[file][0], columnsOfFile[file][1]};
            return;
        }
    }
}

bool EveryFileHasOne(const TTitleKeysOfFiles& keys, const std::vector<std::string>& memberKeys)
{
    return std::all_of(keys.begin(), keys.end(), [&](const std::unordered_set<std::string>& file) {
        return std::any_of(memberKeys.begin(), memberKeys.end(),
                           [&](const std::string& key) { return file.contains(key); });
    });
}

}  // namespace

std::vector<TNearJoin> NearJoins(const TColumnSources& sources)
{
    std::vector<TNearJoin> joins;
    for (TNearMatch& match : NearMatches(sources.titles)) {
        TNearJoin& join = joins.emplace_back();
        join.match = std::move(match);
        FindFileFillingTwo(sources, join);
    }
    return joins;
}

TColumnChange ChangeColumns(std::span<const std::string> titles, const std::vector<TNearJoin>& joins,
                            const TTitleKeysOfFiles* keys)
{
    // Each column starts as its own target; a joined match sends all its columns to its first.
    std::vector<std::size_t> joinedInto(titles.size());
    for (std::size_t column = 0; column < titles.size(); ++column)
        joinedInto[column] = column;
    for (const TNearJoin& join : joins) {
        for (const std::size_t column : join.match.columns)
            joinedInto[column] = join.joined ? join.match.columns.front() : column;
    }
    std::vector<std::vector<std::string>> memberKeys(keys ? titles.size() : 0);
    for (std::size_t column = 0; keys && column < titles.size(); ++column)
        memberKeys[joinedInto[column]].push_back(TitleKey(titles[column]));
    TColumnChange change;
    change.newColumn.assign(titles.size() + 1, 0);
    for (std::size_t column = 0; column < titles.size(); ++column) {
        // Only a column that is its own target can be kept; the others take their target's place
        // below.
        const bool kept = joinedInto[column] == column && (!keys || EveryFileHasOne(*keys, memberKeys[column]));
        if (kept) {
            change.titles.push_back(titles[column]);
            // New places count from 1 in the old order; a dropped column keeps 0.
            change.newColumn[column + 1] = static_cast<std::int32_t>(change.titles.size());
        }
    }
    for (std::size_t column = 0; column < titles.size(); ++column)
        change.newColumn[column + 1] = change.newColumn[joinedInto[column] + 1];
    return change;
}

}  // namespace quorbel
