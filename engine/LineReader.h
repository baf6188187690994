#pragma once

#include "InputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Reads a file line by line through a buffer of a few megabytes, cutting
// lines exactly as TTextFile does and each line into its tab-separated
// fields, both in one pass over the bytes. A line longer than the buffer
// grows it.
class TLineReader {
public:
    explicit TLineReader(const std::string& fileName);

    // The next line and its first fieldLimit fields (any further fields are
    // not cut out), valid until the next call and followed by kReadPadding
    // readable bytes. False at the end of the file.
    bool Next(std::string_view& line, std::vector<std::string_view>& fields, std::size_t fieldLimit = SIZE_MAX);

    // How far reading has come, and the file's size when it was opened.
    std::uint64_t Done() const { return done_; }
    std::uint64_t Size() const { return file_.Size(); }
    const TInputFile& File() const { return file_; }

private:
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    bool CutLine(std::string_view& line, std::vector<std::string_view>& fields, std::size_t fieldLimit);
    void Refill();

    TInputFile file_;
    std::size_t capacity_;
    std::unique_ptr<char, FreeBytes> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::uint64_t done_ = 0;
    bool atEnd_ = false;
};

}  // namespace quorbel
