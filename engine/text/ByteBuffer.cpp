/*
 * Owns one block of memory whose size is always the capacity plus kPadding, so the padding
 * survives every growth. Buffers of at least kMappedFrom bytes are anonymous mappings grown with
 * mremap, and smaller ones come from malloc and grow with realloc. A small buffer that grows past
 * the threshold moves to a fresh mapping. The mapped_ flag decides both how Grow enlarges the
 * block and how Release returns it, so it must match where data_ came from.
 */
#include "text/ByteBuffer.h"

#include "files/InputFile.h"

#include <sys/mman.h>

#include <algorithm>

#include <cstdlib>
#include <new>
#include <utility>

namespace quorbel {

namespace {

// From here on a buffer is mapped: below, the system's allocator wastes less.
constexpr std::size_t kMappedFrom = std::size_t{2} << 20;

// One padding serves both kReadPadding and kCopyInSlack, so it takes the larger of the two.
constexpr std::size_t kPadding = std::max(kReadPadding, kCopyInSlack);

char* Map(std::size_t bytes)
{
    void* data = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        throw std::bad_alloc();
    return static_cast<char*>(data);
}

}  // namespace

TByteBuffer::TByteBuffer(std::size_t capacity) : capacity_(capacity), mapped_(capacity >= kMappedFrom)
{
    const std::size_t bytes = capacity + kPadding;
    data_ = mapped_ ? Map(bytes) : static_cast<char*>(std::malloc(bytes));
    if (!data_)
        throw std::bad_alloc();
}

TByteBuffer::~TByteBuffer() { Release(); }

TByteBuffer::TByteBuffer(TByteBuffer&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), capacity_(std::exchange(other.capacity_, 0)), mapped_(other.mapped_)
{
}

TByteBuffer& TByteBuffer::operator=(TByteBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        data_ = std::exchange(other.data_, nullptr);
        capacity_ = std::exchange(other.capacity_, 0);
        mapped_ = other.mapped_;
    }
    return *this;
}

void TByteBuffer::Grow(std::size_t capacity)
{
    if (capacity <= capacity_)
        return;
    const std::size_t bytes = capacity + kPadding;
    if (mapped_) {
        // The old length includes the padding, since the mapping was made that large.
        void* moved = mremap(data_, capacity_ + kPadding, bytes, MREMAP_MAYMOVE);
        if (moved == MAP_FAILED)
            throw std::bad_alloc();
        data_ = static_cast<char*>(moved);
    } else if (capacity >= kMappedFrom) {
        // A malloc block cannot be remapped, so a mapped buffer is built and only the capacity
        // bytes are copied; the move assignment frees the old block and takes mapped_ along.
        TByteBuffer larger(capacity);
        std::copy(data_, data_ + capacity_, larger.data_);
        *this = std::move(larger);
        return;
    } else {
        auto* resized = static_cast<char*>(std::realloc(data_, bytes));
        if (!resized)
            throw std::bad_alloc();
        data_ = resized;
    }
    capacity_ = capacity;
}

void TByteBuffer::Release() noexcept
{
    if (!data_)
        return;
    // Unmapping uses the same length the block was last mapped or remapped with.
    if (mapped_)
        munmap(data_, capacity_ + kPadding);
    else
        std::free(data_);
    data_ = nullptr;
}

}  // namespace quorbel
