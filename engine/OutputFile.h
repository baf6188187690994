#pragma once

#include "InputFile.h"

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace quorbel {

// Bytes on their way to a file descriptor, written in large pieces, or handed
// in such pieces to a sink that writes them. A failed write raises the I/O
// error for its error number.
class TOutputBuffer {
public:
    explicit TOutputBuffer(int fd);
    using TSink = std::function<void(std::string_view bytes)>;
    explicit TOutputBuffer(TSink sink);
    // Called once per cell, so the common case stays a copy into the buffer.
    void Append(std::string_view bytes)
    {
        if (bytes.size() > kCapacity - used_)
            return AppendLarge(bytes);
        // An empty cell may be a view of nothing, which memcpy must not see.
        if (bytes.empty())
            return;
        std::memcpy(pending_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Room for `size` bytes at once, for a caller that writes them itself and
    // then says where it stopped; nothing when `size` exceeds the buffer.
    char* Reserve(std::size_t size)
    {
        if (size > kCapacity)
            return nullptr;
        if (size > kCapacity - used_)
            Flush();
        return pending_.get() + used_;
    }
    // The free room, for a caller that fills as much of it as it can.
    char* FreeBegin() const { return pending_.get() + used_; }
    char* FreeEnd() const { return pending_.get() + kCapacity; }
    bool Empty() const { return used_ == 0; }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - pending_.get()); }
    void Append(char byte)
    {
        if (used_ == kCapacity)
            Flush();
        pending_[used_++] = byte;
    }
    void Flush();
    // Flushes, then writes `bytes` from where they stand.
    void WriteThrough(std::string_view bytes);

private:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;
    void AppendLarge(std::string_view bytes);
    void WriteAll(std::string_view bytes);

    int fd_ = -1;
    TSink sink_;
    std::unique_ptr<char[]> pending_;
    std::size_t used_ = 0;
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
