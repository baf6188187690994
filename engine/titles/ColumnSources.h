#pragma once

#include "files/Compression.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

namespace quorbel {

// A file that fills a column, and its spelling of the column's title.
struct TColumnSource {
    std::size_t file;      // its place among the files merged, from 0
    std::string spelling;  // its title, as the table names it
    bool operator==(const TColumnSource&) const = default;
};

// Which file fills which column of a merged table, under which spelling.
struct TColumnSources {
    // The title of each column, as the merged table has it.
    std::vector<std::string> titles;
    // For each column, the files that fill it, in the order merged.
    std::vector<std::vector<TColumnSource>> sources;
    // For each file, whether it has rows: a file without fills no column.
    std::vector<bool> filesWithRows;
    // For each file, how it is compressed.
    std::vector<TCompression> compressions;
};

// Notes that the next file, with `titles` as the table names them, fills
// the table's columns `columns` (from 1, one for each title; none for a
// file without rows) of the `columnCount` the table has after it.
void AddFileSources(TColumnSources& sources, const std::vector<std::string>& titles,
                    const std::vector<std::int32_t>& columns, std::size_t columnCount);

// For every file merged, those without rows too, the keys of its titles as
// the table names them: what tells the columns that every file has.
using TTitleKeysOfFiles = std::vector<std::unordered_set<std::string>>;
void AddTitleKeys(TTitleKeysOfFiles& files, const std::vector<std::string>& titles);

// The column sources of merging the files, from their title lines alone,
// read as the streaming merge's first reading reads them; given `keys`, the
// keys of each file's titles go there.
TColumnSources ReadColumnSources(const std::vector<std::string>& fileNames, TTitleKeysOfFiles* keys = nullptr);

}  // namespace quorbel
