#pragma once

#include <string>
#include <string_view>

namespace quorbel {

// Bytes on their way to a file descriptor, written in large pieces. A failed
// write raises the I/O error for its error number.
class TOutputBuffer {
public:
    explicit TOutputBuffer(int fd) : fd_(fd) {}
    void Append(std::string_view bytes);
    void Flush();

private:
    int fd_;
    std::string pending_;
};

// A file that replaces its target only when complete. Bytes go to a new file
// beside the target; Commit flushes it to disk and renames it over the target,
// which keeps its permission bits. Until then, and whatever fails, the target
// stays as it was and the new file is removed.
class TAtomicFile {
public:
    explicit TAtomicFile(const std::string& target);
    ~TAtomicFile();
    TAtomicFile(const TAtomicFile&) = delete;
    TAtomicFile& operator=(const TAtomicFile&) = delete;

    int Descriptor() const { return fd_; }
    void Commit();

private:
    void Discard();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
};

}  // namespace quorbel
