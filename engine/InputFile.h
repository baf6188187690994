#pragma once

#include <cstddef>
#include <string>

namespace quorbel {

// Bytes past the end of what a buffer of file content holds that may still be
// read: copying cells sixteen bytes at a time relies on them.
constexpr std::size_t kReadPadding = 16;

// Makes a buffer for a file's content hold `capacity` bytes and the padding
// behind them (zeroed), keeping what it held; out of memory, it frees the
// buffer and says so for the file.
char* ResizeContentBuffer(char* bytes, std::size_t capacity, const std::string& fileName);

// A regular file open for reading. Anything else (a folder, a FIFO, a
// device) is refused when opened, so reading can neither hang nor go on
// without end; failures carry the file's name and the system's reason.
class TInputFile {
public:
    explicit TInputFile(const std::string& fileName);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // The size when opened; the file may grow or shrink while it is read.
    std::size_t Size() const { return size_; }
    // Reads up to size bytes; 0 at the end of the file.
    std::size_t ReadSome(char* buffer, std::size_t size);
    const std::string& Name() const { return name_; }

private:
    std::string name_;
    int fd_;
    std::size_t size_ = 0;
};

}  // namespace quorbel
