#include "text/TextFile.h"

#include "files/Errors.h"
#include "files/InputFile.h"
#include "files/UnpackedInput.h"
#include "text/LineBreaks.h"
#include "text/Utf16.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace quorbel {

namespace {

// Each piece is cut into lines while it is still in the processor's cache.
constexpr std::size_t kReadChunk = std::size_t{1} << 20;
constexpr std::size_t kGrowth = std::size_t{1} << 20;

// Progress by the bytes read from the file: compressed ones for a
// compressed file, whose text has no size known beforehand.
bool GoesOn(const TUnpackedInput& file, const TReadProgress& progress)
{
    const std::uint64_t read = file.FileBytesRead();
    return !progress || progress(read, std::max<std::uint64_t>(read, file.File().Size()));
}

void ExpectWhole(const TUnpackedInput& file)
{
    if (file.FileBytesRead() < file.File().Size())
        throw EFileChanged(file.File().Name());
}

// Room for the text of a compressed file, grown as it comes: a guess, from
// its size, that logs are seldom below.
std::size_t FirstRoom(const TUnpackedInput& file)
{
    constexpr std::size_t kTextPerPackedByte = 3;
    const std::size_t size = file.File().Size();
    return file.Compression() == TCompression::kNone ? size + 1 : std::max(size * kTextPerPackedByte, kGrowth);
}

struct TDecodedText {
    TByteBuffer bytes;
    std::uint64_t size = 0;
    TLineIndex index;
};

// The whole of a file in UTF-16, whose first bytes have been read as bytes
// into `start`, decoded to UTF-8 as it arrives and cut into lines as Read
// cuts the bytes of any other file. The decoded text takes from half to one
// and a half times the file's size.
TDecodedText ReadUtf16(TUnpackedInput& file, TUtf16Order order, TByteBuffer start, std::uint64_t startSize,
                       const TReadProgress& progress)
{
    TUtf16Decoder decoder(order, file.File().Name());
    TDecodedText text{TByteBuffer(std::max<std::size_t>(file.File().Size(), kGrowth)), 0, {}};
    const auto decode = [&](const char* bytes, std::size_t size) {
        const std::size_t most = TUtf16Decoder::MostOut(size);
        const std::size_t capacity = text.bytes.Capacity();
        if (capacity - text.size < most)
            text.bytes.Grow(std::max<std::size_t>(text.size + most, capacity + capacity / 2));
        text.size += decoder.Decode(bytes, size, text.bytes.Data() + text.size);
        text.index.Scan(text.bytes.Data(), text.size, false);
    };
    decode(start.Data(), startSize);
    start = TByteBuffer();
    const std::unique_ptr<char[]> piece(new char[kReadChunk]);
    for (;;) {
        if (!GoesOn(file, progress))
            throw ELoadStopped();
        const std::size_t got = file.ReadSome(piece.get(), kReadChunk);
        if (got == 0) {
            ExpectWhole(file);
            break;
        }
        decode(piece.get(), got);
    }
    decoder.Finish();
    text.index.Scan(text.bytes.Data(), text.size, true);
    return text;
}

}  // namespace

TTextFile::TTextFile(TByteBuffer bytes, std::uint64_t size, TLineIndex index, TCompression compression)
    : bytes_(std::move(bytes)), size_(size), index_(std::move(index)), compression_(compression)
{
    // No line end shows past the text to what reads ahead of its end.
    std::memset(bytes_.Data() + size_, 0, kCopyInSlack);
}

// Reads until the end of the file, not just the size seen at opening: a file
// that grows meanwhile is read as far as it has grown, so every byte kept is
// a byte the file held. One that ends short of that size was cut while it
// was read, and what was read of it may be a version that never was whole.
// The buffer is sized from the file, one byte more, so the end shows without
// growing it. The first two bytes tell whether the file is in UTF-16.
std::shared_ptr<const TTextFile> TTextFile::Read(const std::string& fileName, const TReadProgress& progress)
{
    try {
        TUnpackedInput file(fileName, fileName);
        TByteBuffer bytes(FirstRoom(file));
        TLineIndex index;
        std::uint64_t size = 0;
        bool learnsEncoding = true;
        for (;;) {
            if (size == bytes.Capacity())
                bytes.Grow(bytes.Capacity() + std::max(bytes.Capacity() / 2, kGrowth));
            const std::size_t got = file.ReadSome(bytes.Data() + size, std::min(bytes.Capacity() - size, kReadChunk));
            if (got == 0) {
                ExpectWhole(file);
                break;
            }
            size += got;
            if (learnsEncoding && size >= 2) {
                learnsEncoding = false;
                if (const TUtf16Order order = Utf16Order({bytes.Data(), 2}); order != TUtf16Order::kNone) {
                    TDecodedText text = ReadUtf16(file, order, std::move(bytes), size, progress);
                    return std::shared_ptr<const TTextFile>(
                        new TTextFile(std::move(text.bytes), text.size, std::move(text.index), file.Compression()));
                }
            }
            index.Scan(bytes.Data(), size, false);
            if (!GoesOn(file, progress))
                throw ELoadStopped();
        }
        index.Scan(bytes.Data(), size, true);
        return std::shared_ptr<const TTextFile>(
            new TTextFile(std::move(bytes), size, std::move(index), file.Compression()));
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

void TTextFile::IndexEveryLine() const
{
    std::call_once(everyLineOnce_, [this] {
        offsets_ = std::make_unique<const TLineOffsets>(bytes_.Data(), size_, index_);
        everyLineIndexed_.store(true, std::memory_order_release);
    });
}

std::uint64_t TTextFile::LineStart(std::size_t index) const
{
    if (everyLineIndexed_.load(std::memory_order_acquire))
        return offsets_->LineStart(index_, index);
    auto [start, skip] = index_.Locate(index);
    for (; skip > 0; --skip)
        start = NextLineStart(start);
    return start;
}

// A few lines on are found sooner one by one than from the line index,
// whose marks lie many lines apart.
std::uint64_t TTextFile::LineStartAfter(std::size_t index, std::size_t earlier, std::uint64_t earlierStart) const
{
    constexpr std::size_t kLinesStepped = 8;
    if (index - earlier > kLinesStepped || everyLineIndexed_.load(std::memory_order_acquire))
        return LineStart(index);
    for (; earlier < index; ++earlier)
        earlierStart = NextLineStart(earlierStart);
    return earlierStart;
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
