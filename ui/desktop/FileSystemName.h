#pragma once

#include <QString>

#include <string>

// The bytes of a file that Qt names as text, as its file dialogs do. Qt
// decodes names as UTF-8, where a byte that is not part of UTF-8 becomes
// U+FFFD, so that encoding the text again names another file. Unless a file
// of that encoded name exists, each part of the path that holds U+FFFD is
// looked up in its folder: the one entry that Qt shows as that part is the
// one meant. Where no entry does, or more than one, the part stays as it is.
std::string FileSystemName(const QString& name);
