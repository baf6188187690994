#pragma once

#include "table/FileBlock.h"
#include "table/MergedTable.h"
#include "text/TextFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace quorbel {

// Reads one file into an empty block laid out in the table's column
// positions: line titleLine (from 1) holds the titles, the lines from
// firstDataLine on are the rows. The table is read, not changed.
void GetFileOfList(const TMergedTable& table, const std::string& fileName, T2dVariantArrayString& block, int titleLine,
                   int firstDataLine, const TReadProgress& progress = {});

// The same for a file already read.
void FillBlock(const TMergedTable& table, const std::shared_ptr<const TTextFile>& file, const std::string& fileName,
               T2dVariantArrayString& block, int titleLine, int firstDataLine);

}  // namespace quorbel
