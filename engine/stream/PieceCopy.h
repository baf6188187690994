#pragma once

#include "files/Compression.h"
#include "files/InputFile.h"
#include "files/OutputFile.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// What the reading of the title lines learned of one file that adds rows.
struct TFilePlan {
    std::string name;
    // Where its rows are read: the file itself, or its copy in UTF-8 (see
    // TDecodedCopies), whose state `state` then is.
    std::string path;
    TFileState state;
    // How the file at `path` is compressed: a compressed one is read whole
    // by one core, from its start.
    TCompression compression;
    // The title line as the first reading saw it, by its hash: it may be
    // gigabytes long.
    std::size_t titleLineHash;
    std::vector<std::int32_t> columns;  // the table column of each file column, 0 where it shows in none
    // What ends each of its rows: CR LF, or cells of its own before that.
    std::string_view lineEnd;
};

// Told which file (from 0) has been copied how far.
using TPieceProgress = std::function<void(std::size_t file, std::uint64_t done)>;

// Copies the rows of the files into `output`, file after file, through each
// file's column map onto a table of `width` columns. A file must be what its
// plan saw: the same file, of the same size and age, under the same name,
// with the same title line, read to exactly that size. The
// files are cut into pieces of half a megabyte, which the processor's cores
// take in turns: each reads, cuts and places the lines that start in its
// piece into a buffer of its own, and writes the buffer when the pieces
// before it are written, so that the output is what copying the files line
// by line would give, and no byte moves from one core to another. A piece
// owns the lines that start in it: it reads on past its end to finish its
// last line, and passes over the start of its first. After a failure, the
// pieces before it are still written and none after it; the failure of the
// first failing piece is raised. Given `fill`, the columns a file does not
// have hold it in each of the file's rows.
void CopyInPieces(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
                  const TPieceProgress& progress, const std::string* fill = nullptr);

}  // namespace quorbel
