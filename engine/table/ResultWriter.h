#pragma once

#include "files/OutputFile.h"
#include "table/MergedTable.h"
#include "table/TableText.h"

#include <string>

namespace quorbel {

// The title row and every data row, those a filter hides too, columns 1
// onward joined by tabs, each line ended by CR LF; cells byte for byte. A false answer of the progress
// raises EWriteStopped.
void WriteTable(const TMergedTable& table, TOutputBuffer& output, const TWriteProgress& progress = {});

// Writes the table to fileName the way TOutputFile saves: a file that is
// replaced, only once the whole result is safely on disk. A false answer of
// the progress stops the save with EWriteStopped, whose what() names the
// file and says what became of it: a file that was to be replaced is
// unchanged, or was not created; a FIFO, device or file written straight
// into was sent, or holds, the number of bytes it says. Without a progress
// the save waits for a FIFO's reader as long as it takes.
void WriteResult(const TMergedTable& table, const std::string& fileName, const TWriteProgress& progress = {});

}  // namespace quorbel
