#pragma once

#include "MergedTable.h"
#include "OutputFile.h"

#include <string>

namespace quorbel {

// The title row and every data row, columns 1 onward joined by tabs, each
// line ended by CR LF; cells byte for byte.
void WriteTable(const TMergedTable& table, TOutputBuffer& output);

// Writes the table to fileName the way TOutputFile saves: a file that is
// replaced, only once the whole result is safely on disk.
void WriteResult(const TMergedTable& table, const std::string& fileName);

}  // namespace quorbel
