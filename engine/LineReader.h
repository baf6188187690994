#pragma once

#include "InputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace quorbel {

// Reads a file line by line through a buffer of a few megabytes, cutting
// lines exactly as TTextFile does. A line longer than the buffer grows it.
class TLineReader {
public:
    explicit TLineReader(const std::string& fileName);

    // The next line, valid until the next call (and followed by
    // kReadPadding readable bytes); false at the end of the file.
    bool Next(std::string_view& line);

    // How far reading has come, and the file's size when it was opened.
    std::uint64_t Done() const { return done_; }
    std::uint64_t Size() const { return file_.Size(); }

private:
    static constexpr std::size_t kUnknown = SIZE_MAX;
    void Refill();
    std::size_t Find(std::size_t& cached, char wanted);

    TInputFile file_;
    std::size_t capacity_;
    std::unique_ptr<char[]> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    std::size_t nextLf_ = kUnknown;
    std::size_t nextCr_ = kUnknown;
    std::uint64_t done_ = 0;
    bool atEnd_ = false;
};

}  // namespace quorbel
