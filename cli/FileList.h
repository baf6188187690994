#pragma once

#include <string>
#include <vector>

// Appends the file names that the list `list` holds ("-": standard input),
// each ended by `separator` (the last one may be not), to `names`. Empty
// names, as a closing separator leaves, are skipped. The list may be any
// file that can be read, a pipe included.
void ReadFileList(const std::string& list, char separator, std::vector<std::string>& names);
