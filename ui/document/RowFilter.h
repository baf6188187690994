#pragma once

#include "cells/CellMatch.h"
#include "table/MergedTable.h"
#include "table/RowSort.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Which data rows a filter shows: those whose cell in a column holds a text
// (as Find matches it), is empty or is not, or those from one file.
struct TRowFilter {
    enum class TKind { Holds, Empty, NotEmpty, FromFile };
    TKind kind = TKind::Holds;
    quorbel::TMergedTable::Index column = 1;
    std::optional<TCellMatch> match;  // for Holds
    std::string fileName;             // for FromFile, as the file was named
};

// The places, among every row of the table (a filter's hidden ones too), of
// the rows the filter shows, in their order. A false answer of the progress
// raises EWorkStopped.
std::vector<std::uint32_t> RowsShown(const quorbel::TMergedTable& table, const TRowFilter& filter,
                                     const quorbel::TWorkProgress& progress);
