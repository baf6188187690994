#pragma once

#include "files/Compression.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorbel {

// A file that fills a column, and its spelling of the column's title.
struct TColumnSource {
    std::size_t file;       // its place among the files merged, from 0
    std::string spelling;   // its title, as the table names it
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

// The column sources of merging the files, from their title lines alone,
// read as the streaming merge's first reading reads them.
TColumnSources ReadColumnSources(const std::vector<std::string>& fileNames);

}  // namespace quorbel
