#pragma once

#include "InputFile.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    static constexpr std::size_t kNone = SIZE_MAX;
    // What a search for one kind of line break found, or how far it looked.
    struct TSearch {
        std::size_t found = kNone;
        std::size_t searchedTo = 0;
    };
    struct FreeBytes {
        void operator()(char* bytes) const { std::free(bytes); }
    };

    void Refill();
    std::size_t Find(TSearch& search, char wanted);

    TInputFile file_;
    std::size_t capacity_;
    std::unique_ptr<char, FreeBytes> buffer_;
    std::size_t begin_ = 0;
    std::size_t end_ = 0;
    TSearch lf_;
    TSearch cr_;
    std::uint64_t done_ = 0;
    bool atEnd_ = false;
};

}  // namespace quorbel
