#pragma once

#include "files/Compression.h"
#include "files/InputFile.h"
#include "text/ByteBuffer.h"
#include "text/Fields.h"
#include "text/LineIndex.h"
#include "text/LineOffsets.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

namespace quorbel {

// Told how many of a file's bytes have been read so far, and of how many;
// answers whether to go on. Called from the thread that reads.
using TReadProgress = std::function<bool(std::uint64_t done, std::uint64_t total)>;

// The bytes of one input file, read once into the program's own memory and
// kept unchanged, whatever happens to the file afterwards, and where its lines
// are. Cells of the merged table are views into these bytes, so a loaded file
// costs little more than its size and no allocation per cell.
//
// A line ends at CR LF, a lone CR or a lone LF; a line break at the very end
// adds no line. NUL is an ordinary byte. The bytes are followed by
// kCopyInSlack readable bytes, zeros.
class TTextFile {
public:
    // Reads a regular file whole, to its end even if it grows meanwhile (a
    // compressed one as its text, with progress by compressed bytes),
    // finding its lines as the bytes arrive. Raises EFileChanged when the
    // file ends short of its size at opening, ELoadStopped when the
    // progress says to stop, and EOutOfMemory when memory runs out.
    static std::shared_ptr<const TTextFile> Read(const std::string& fileName, const TReadProgress& progress = {});
    static std::shared_ptr<const TTextFile> FromBytes(std::string_view bytes);

    // How the file read was compressed.
    TCompression Compression() const { return compression_; }
    std::size_t LineCount() const { return index_.LineCount(); }
    std::string_view Line(std::size_t index) const { return LineAt(LineStart(index)); }

    // For going through lines one after another: where a line starts, the
    // line that starts there, and where the next one starts.
    std::uint64_t LineStart(std::size_t index) const;
    std::string_view LineAt(std::uint64_t start) const;
    std::uint64_t NextLineStart(std::uint64_t start) const;
    // Where line `index` starts, found from an earlier line's start.
    std::uint64_t LineStartAfter(std::size_t index, std::size_t earlier, std::uint64_t earlierStart) const;
    // Finds, once, where every line starts, for reading many lines out of
    // their order: two bytes a line more, and LineStart then skips no line.
    // Any thread may call it, while others read lines.
    void IndexEveryLine() const;

    // Asks the processor to bring line `index` into its cache ahead of its
    // reading; does nothing until IndexEveryLine has found every start, as
    // finding one would skip lines, the very reading it is to spare.
    void PrefetchLine(std::size_t index) const
    {
        if (!everyLineIndexed_.load(std::memory_order_acquire))
            return;
        const char* start = bytes_.Data() + offsets_->LineStart(index_, index);
        __builtin_prefetch(start);
        __builtin_prefetch(start + 64);
    }

    // The bytes from `from` up to `to`.
    std::string_view Text(std::uint64_t from, std::uint64_t to) const
    {
        return {bytes_.Data() + from, static_cast<std::size_t>(to - from)};
    }

private:
    TTextFile(TByteBuffer bytes, std::uint64_t size, TLineIndex index, TCompression compression = TCompression::kNone);

    TByteBuffer bytes_;
    std::uint64_t size_;
    TLineIndex index_;
    TCompression compression_;
    mutable std::once_flag everyLineOnce_;
    mutable std::unique_ptr<const TLineOffsets> offsets_;
    // Set once offsets_ is complete.
    mutable std::atomic<bool> everyLineIndexed_ = false;
};

}  // namespace quorbel
