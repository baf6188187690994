#pragma once

#include "files/OutputFile.h"
#include "table/MergedTable.h"

#include <cstdint>
#include <functional>
#include <string_view>

namespace quorbel {

// Told how many of the rows have been written so far, and of how many;
// answers whether to go on. Called before the first row and after every
// piece of about half a megabyte, from the thread that cut it, and, with the
// figures unchanged, at most 100 ms apart from the thread that writes while
// the output keeps the writing waiting (a FIFO that no process reads yet,
// or a FIFO or device that takes nothing for now): from more than one
// thread, though never from two at once.
using TWriteProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// Cells left to right of rows top to bottom.
struct TTableArea {
    TMergedTable::Index left;
    TMergedTable::Index top;
    TMergedTable::Index right;
    TMergedTable::Index bottom;
};

// How cells become lines of text.
struct TTextForm {
    std::string_view lineEnd;
    // The title row is written as a result's title line (see WriteTitleLine),
    // its bytes as they are. Only for areas as wide as the table.
    bool titleLine;
    // Cells that are not UTF-8 are read in the code page 1252, as the window
    // shows them, and written in UTF-8.
    bool inUtf8;
    // Rows are counted among every row, those a filter hides too (see
    // TRowOrder::Every), not among those shown.
    bool everyRow = false;
};

// Writes the cells of `area`, joined by tabs, each row ended by the form's
// line end. The rows are cut in pieces on the processor's cores, as the
// merge copies its files: rows that show their lines as loaded go through
// the merge's line copy, others are read cell by cell. A false answer of the
// progress raises EWriteStopped.
void WriteArea(const TMergedTable& table, const TTableArea& area, const TTextForm& form, TOutputBuffer& output,
               const TWriteProgress& progress);

}  // namespace quorbel
