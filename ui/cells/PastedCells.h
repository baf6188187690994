#pragma once

#include <string>
#include <string_view>
#include <vector>

// Text from the clipboard as rows of cells, the way spreadsheets put a range
// there: tabs part cells, CR LF, LF or CR end rows, and a break at the very
// end ends the last row rather than starting an empty one.
std::vector<std::vector<std::string>> PastedCells(std::string_view text);
