#pragma once

#include <string>
#include <vector>

class QMimeData;

// The files a file manager drags over, named as the file system's bytes, in
// the order dragged; nothing when anything else comes along.
std::vector<std::string> DroppedFiles(const QMimeData& data);
