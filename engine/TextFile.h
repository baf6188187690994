#pragma once

#include "Fields.h"
#include "InputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Told how many of a file's bytes have been read so far, and of how many.
using TReadProgress = std::function<void(std::uint64_t done, std::uint64_t total)>;

// The bytes of one input file, read once and kept unchanged, and where each of
// its lines starts. Cells of the merged table are views into these bytes, so a
// loaded file costs little more than its size and no allocation per cell.
//
// A line ends at CR LF, a lone CR or a lone LF; a line break at the very end
// adds no line. NUL is an ordinary byte. The bytes are followed by
// kReadPadding readable bytes.
class TTextFile {
public:
    // Reads a regular file whole, to its end even if it grows meanwhile.
    static std::shared_ptr<const TTextFile> Read(const std::string& fileName,
                                                 const TReadProgress& progress = {});
    static std::shared_ptr<const TTextFile> FromBytes(std::string_view bytes);

    std::size_t LineCount() const { return lineStarts_.size() - 1; }
    std::string_view Line(std::size_t index) const;

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    TTextFile(std::unique_ptr<char, FreeBytes> bytes, std::size_t size);
    void IndexLines();

    std::unique_ptr<char, FreeBytes> bytes_;
    std::size_t size_;
    // One entry per line, then the position after the last line's break.
    std::vector<std::uint64_t> lineStarts_;
};

}  // namespace quorbel
