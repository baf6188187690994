#include "TextFile.h"

#include "Errors.h"
#include "InputFile.h"
#include "LineBreaks.h"
#include "RowCopy.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorbel {

namespace {

// Each piece is cut into lines while it is still in the processor's cache.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
constexpr std::size_t kGrowth = std::size_t{1} << 20;

}  // namespace

TTextFile::TTextFile(TByteBuffer bytes, std::uint64_t size, TLineIndex index)
    : bytes_(std::move(bytes)), size_(size), index_(std::move(index))
{
    // No line end shows past the text to what reads ahead of its end.
    std::memset(bytes_.Data() + size_, 0, kCopyInSlack);
}

// Reads until the end of the file, not just the size seen at opening: a file
// that grows meanwhile is read as far as it has grown, so every byte kept is
// a byte the file held. One that ends short of that size was cut while it
// was read, and what was read of it may be a version that never was whole.
// The buffer is sized from the file, one byte more, so the end shows without
// growing it.
std::shared_ptr<const TTextFile> TTextFile::Read(const std::string& fileName, const TReadProgress& progress)
{
    try {
        TInputFile file(fileName);
        TByteBuffer bytes(file.Size() + 1);
        TLineIndex index;
        std::uint64_t size = 0;
        for (;;) {
            if (size == bytes.Capacity())
                bytes.Grow(bytes.Capacity() + std::max(bytes.Capacity() / 2, kGrowth));
            const std::size_t got = file.ReadSome(bytes.Data() + size, std::min(bytes.Capacity() - size, kReadChunk));
            if (got == 0) {
                if (size < file.Size())
                    throw EFileChanged(fileName);
                break;
            }
            size += got;
            index.Scan(bytes.Data(), size, false);
            if (progress && !progress(size, std::max<std::uint64_t>(size, file.Size())))
                throw ELoadStopped();
        }
        index.Scan(bytes.Data(), size, true);
        return std::shared_ptr<const TTextFile>(new TTextFile(std::move(bytes), size, std::move(index)));
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(fileName);
    }
}

std::shared_ptr<const TTextFile> TTextFile::FromBytes(std::string_view text)
{
    TByteBuffer bytes(text.size());
    std::memcpy(bytes.Data(), text.data(), text.size());
    TLineIndex index;
    index.Scan(bytes.Data(), text.size(), true);
    return std::shared_ptr<const TTextFile>(new TTextFile(std::move(bytes), text.size(), std::move(index)));
}

std::uint64_t TTextFile::LineStart(std::size_t index) const
{
    auto [start, skip] = index_.Locate(index);
    for (; skip > 0; --skip)
        start = NextLineStart(start);
    return start;
}

std::string_view TTextFile::LineAt(std::uint64_t start) const
{
    const char* begin = bytes_.Data() + start;
    return {begin, static_cast<std::size_t>(FindLineBreak(begin, bytes_.Data() + size_) - begin)};
}

std::uint64_t TTextFile::NextLineStart(std::uint64_t start) const
{
    const char* end = bytes_.Data() + size_;
    const char* lineBreak = FindLineBreak(bytes_.Data() + start, end);
    if (lineBreak == end)
        return size_;
    return static_cast<std::uint64_t>(AfterLineBreak(lineBreak, end) - bytes_.Data());
}

}  // namespace quorbel
