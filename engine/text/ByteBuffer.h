#pragma once

#include <cstddef>

namespace quorbel {

// Room for a file's bytes in the program's own memory, with kCopyInSlack
// readable bytes behind the capacity, so that the line copy may read its
// words right up to the end. Large buffers come straight from the
// system: they grow by remapping their pages instead of copying them, and go
// back to the system the moment they are freed. (Asking for huge pages made
// reading three times slower here: the kernel compacts memory to find them.)
// Out of memory raises std::bad_alloc.
class TByteBuffer {
public:
    TByteBuffer() = default;
    explicit TByteBuffer(std::size_t capacity);
    ~TByteBuffer();
    TByteBuffer(TByteBuffer&& other) noexcept;
    TByteBuffer& operator=(TByteBuffer&& other) noexcept;

    char* Data() const { return data_; }
    std::size_t Capacity() const { return capacity_; }

    // Makes room for `capacity` bytes, keeping those held.
    void Grow(std::size_t capacity);

private:
    void Release() noexcept;

    char* data_ = nullptr;
    std::size_t capacity_ = 0;
    bool mapped_ = false;
};

}  // namespace quorbel
