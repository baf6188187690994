#pragma once

#include "files/OutputFile.h"
#include "text/ColumnFields.h"
#include "titles/ColumnMap.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// The fields of a title line, one trailing empty field removed, without a
// UTF-8 byte-order mark at its start. An empty line has no field, which is an
// error about the file it came from: there is nothing to merge by.
std::vector<std::string_view> TitleFields(std::string_view titleLine, const std::string& fileName);

// Whether a file holds a byte-order mark and nothing else, by its first line
// and whether a line end follows that line: such a file is as empty as one
// without the mark.
bool OnlyAByteOrderMark(std::string_view firstLine, bool lineEndFollows);

// Writes the title line of a result, as WriteCells writes any line; where
// the first title itself begins with a byte-order mark, one mark more goes
// in front, which reading the result again takes off as its encoding mark,
// so that the title comes back whole.
void WriteTitleLine(std::span<const std::string_view> titles, TOutputBuffer& output, std::string_view lineEnd = "\r\n");

// Names empty titles "Empty column N" and marks each title that repeats an
// earlier one (letter case ignored) with " (Copy)", once for every earlier
// title it equals at that point, exactly as comparing every pair in order
// would, but in time proportional to the titles and the marks they get.
// Throws when the marks would make the titles unreasonably long.
std::vector<std::string> NormaliseTitles(const std::vector<std::string_view>& fields, const std::string& fileName);

// Maps a file's titles onto a table whose title row is tableTitles (entry 0
// is the label column and never matches): each title goes to the rightmost
// column with the same key, or else to a new column on the right, new ones in
// file order. Values[0] holds the 1-based table column of each file column.
TColumnMap MapTitles(std::vector<std::string> titles, const std::vector<std::string_view>& tableTitles);

// For each of the first `width` table columns from 1 on, the file fields that
// the map sends there; a field mapped to 0 shows in none.
TColumnFields FieldOfColumn(const std::vector<std::int32_t>& columns, std::size_t width);

}  // namespace quorbel
