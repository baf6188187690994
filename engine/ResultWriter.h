#pragma once

#include "MergedTable.h"
#include "OutputFile.h"

#include <cstdint>
#include <functional>
#include <string>

namespace quorbel {

// Told how many of the table's rows, the title row counted, have been
// written so far, and of how many; answers whether to go on. Called before
// the first row and after every piece of about half a megabyte, from the
// thread that cut it, and, with the figures unchanged, at most 100 ms apart
// from the thread that writes while the file keeps the writing waiting (a
// FIFO that no process reads yet, or a FIFO or device that takes nothing
// for now): from more than one thread, though never from two at once.
using TWriteProgress = std::function<bool(std::uint64_t written, std::uint64_t total)>;

// The title row and every data row, columns 1 onward joined by tabs, each
// line ended by CR LF; cells byte for byte. A false answer of the progress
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
