#pragma once

#include "files/OutputFile.h"
#include "titles/ColumnChange.h"

#include <span>
#include <string>
#include <vector>

// Writes, instead of merging, where the columns of the merge would come
// from, read from the title lines alone: the files by number; a line for
// each column with an x under each file that fills it, its title and the
// other spellings of the title with the files that use them; the titles
// that almost match, and whether joining near matches joins them; then the
// columns that every file has, near matches joined where `joinNear` says.
// `names` are the files as the user gave them, `paths` where they are read.
void WriteReport(const std::vector<std::string>& names, const std::vector<std::string>& paths, bool joinNear,
                 quorbel::TOutputBuffer& output);

// What a merge that joins near matches says of one it keeps apart.
std::string KeptApartNote(const quorbel::TNearJoin& join, std::span<const std::string> titles,
                          const std::string& fileName);
