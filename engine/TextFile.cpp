#include "TextFile.h"

#include "InputFile.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorbel {

namespace {

constexpr std::size_t kReadChunk = std::size_t{16} << 20;
constexpr std::size_t kGrowth = std::size_t{1} << 20;

}  // namespace

TTextFile::TTextFile(std::unique_ptr<char, FreeBytes> bytes, std::size_t size)
    : bytes_(std::move(bytes)), size_(size)
{
    std::memset(bytes_.get() + size_, 0, kReadPadding);
    IndexLines();
}

// Reads until the end of the file, not just the size seen at opening: a file
// that grows meanwhile is read as far as it has grown, one that shrinks as far
// as it still goes; either way every byte kept is a byte the file held.
std::shared_ptr<const TTextFile> TTextFile::Read(const std::string& fileName,
                                                 const TReadProgress& progress)
{
    TInputFile file(fileName);
    // One byte more than the file holds, so the end shows without a copy.
    std::size_t capacity = file.Size() + 1;
    std::unique_ptr<char, FreeBytes> bytes(ResizeContentBuffer(nullptr, capacity, fileName));
    std::size_t size = 0;
    for (;;) {
        if (size == capacity) {
            capacity += std::max(capacity / 2, kGrowth);
            bytes.reset(ResizeContentBuffer(bytes.release(), capacity, fileName));
        }
        const std::size_t got = file.ReadSome(bytes.get() + size, std::min(capacity - size, kReadChunk));
        if (got == 0)
            break;
        size += got;
        if (progress)
            progress(size, std::max(size, file.Size()));
    }
    return std::shared_ptr<const TTextFile>(new TTextFile(std::move(bytes), size));
}

std::shared_ptr<const TTextFile> TTextFile::FromBytes(std::string_view text)
{
    std::unique_ptr<char, FreeBytes> bytes(static_cast<char*>(std::malloc(text.size() + kReadPadding)));
    if (!bytes)
        throw std::bad_alloc();
    std::memcpy(bytes.get(), text.data(), text.size());
    return std::shared_ptr<const TTextFile>(new TTextFile(std::move(bytes), text.size()));
}

// Finds line breaks with memchr for LF and CR separately, each search
// repeated only once passed, so files without CR pay for one scan of it.
void TTextFile::IndexLines()
{
    const char* begin = bytes_.get();
    const char* end = begin + size_;
    auto find = [end](const char* from, char wanted) {
        const void* hit = std::memchr(from, wanted, static_cast<std::size_t>(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* position = begin;
    const char* nextLf = find(begin, '\n');
    const char* nextCr = find(begin, '\r');
    while (position < end) {
        lineStarts_.push_back(static_cast<std::uint64_t>(position - begin));
        if (nextLf < position)
            nextLf = find(position, '\n');
        if (nextCr < position)
            nextCr = find(position, '\r');
        const char* lineBreak = std::min(nextLf, nextCr);
        if (lineBreak == end) {
            position = end;
            break;
        }
        const bool crLf = *lineBreak == '\r' && lineBreak + 1 < end && lineBreak[1] == '\n';
        position = lineBreak + (crLf ? 2 : 1);
    }
    lineStarts_.push_back(static_cast<std::uint64_t>(position - begin));
}

std::string_view TTextFile::Line(std::size_t index) const
{
    const std::size_t start = lineStarts_[index];
    std::size_t end = lineStarts_[index + 1];
    const char* bytes = bytes_.get();
    if (end > start && bytes[end - 1] == '\n') {
        --end;
        if (end > start && bytes[end - 1] == '\r')
            --end;
    } else if (end > start && bytes[end - 1] == '\r') {
        --end;
    }
    return {bytes + start, end - start};
}

}  // namespace quorbel
