#pragma once

#include "files/InputFile.h"
#include "text/Utf16.h"

#include <string>
#include <vector>

namespace quorbel {

// A file's UTF-8 copy, as the merge reads its rows.
struct TDecodedCopy {
    std::string path;  // valid while the copies last
    TFileState state;
};

// The streaming merge reads a file's rows in pieces, by where they stand in
// the file, on several cores at once; a file in UTF-16 is read through a
// copy decoded to UTF-8, once, in the folder for temporary files ($TMPDIR,
// or /tmp). The copies have no name, so they vanish with the program however
// it ends, and take the room of the decoded text on disk, not in memory.
class TDecodedCopies {
public:
    TDecodedCopies() = default;
    ~TDecodedCopies();
    TDecodedCopies(const TDecodedCopies&) = delete;
    TDecodedCopies& operator=(const TDecodedCopies&) = delete;

    // Copies `fileName`, whose title line was read in `state` and which is
    // in UTF-16 of `order`, decoded. Raises EFileChanged where the file is
    // no longer in that state, or leaves it while it is copied, and
    // ENotUtf16 where it does not decode.
    TDecodedCopy Add(const std::string& fileName, TUtf16Order order, const TFileState& state);

private:
    std::vector<int> copies_;
};

}  // namespace quorbel
