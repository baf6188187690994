#pragma once

#include "files/OutputFile.h"

#include <string>
#include <vector>

// Writes, instead of merging, where the columns of the merge would come
// from, read from the title lines alone: the files by number; a line for
// each column with an x under each file that fills it, its title and the
// other spellings of the title with the files that use them; then the
// titles that almost match. `names` are the files as the user gave them,
// `paths` where they are read.
void WriteReport(const std::vector<std::string>& names, const std::vector<std::string>& paths,
                 quorbel::TOutputBuffer& output);
