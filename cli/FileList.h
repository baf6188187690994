#pragma once

#include <string>
#include <vector>

// Appends the file names that the list `list` holds ("-": standard input),
// each ended by `separator` (the last one may be not), to `names`. Empty
// names, as a closing separator leaves, are skipped. The list may be any
// file that can be read, a pipe included. A list of lines (separator LF)
// may end them in CR LF: one CR before an LF belongs to the line end. It
// cannot hold a NUL: such a list is refused, since its names end in NUL
// (-0), which is also the way to names that end in CR.
void ReadFileList(const std::string& list, char separator, std::vector<std::string>& names);
