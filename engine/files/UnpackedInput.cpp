#include "files/UnpackedInput.h"

#include "files/Errors.h"

#include <algorithm>
#include <cstring>
#include <string_view>

namespace quorbel {

namespace {

// Compressed bytes read at once: a few times less than the text they make,
// which the caller takes in pieces of up to a few hundred kilobytes.
constexpr std::size_t kPackedPiece = std::size_t{64} << 10;

}  // namespace

TUnpackedInput::TUnpackedInput(const std::string& path, const std::string& shownName)
    : file_(path, shownName), packed_(kMagicSize)
{
    while (packedEnd_ < kMagicSize && !fileEnded_) {
        const std::size_t got = ReadFile(packed_.data() + packedEnd_, kMagicSize - packedEnd_);
        packedEnd_ += got;
        fileEnded_ = got == 0;
    }
    compression_ = CompressionOf({packed_.data(), packedEnd_});
    if (compression_ != TCompression::kNone) {
        decompressor_ = MakeDecompressor(compression_, file_.Name());
        packed_.resize(kPackedPiece);
    }
}

TUnpackedInput::TUnpackedInput(const std::string& path, const std::string& shownName, std::uint64_t offset)
    : file_(path, shownName), fileBytesRead_(offset)
{
    file_.SeekTo(offset);
}

std::size_t TUnpackedInput::ReadFile(char* buffer, std::size_t size)
{
    const std::size_t got = file_.ReadSome(buffer, size);
    fileBytesRead_ += got;
    return got;
}

std::size_t TUnpackedInput::ReadPlain(char* buffer, std::size_t size)
{
    const std::size_t held = std::min(size, packedEnd_ - packedBegin_);
    if (held > 0) {
        std::memcpy(buffer, packed_.data() + packedBegin_, held);
        packedBegin_ += held;
    }
    if (held == size || fileEnded_)
        return held;
    return held + ReadFile(buffer + held, size - held);
}

void TUnpackedInput::ReadPacked()
{
    packedBegin_ = 0;
    packedEnd_ = ReadFile(packed_.data(), packed_.size());
    fileEnded_ = packedEnd_ == 0;
}

// A step may take input and make nothing (a stream's header, say), so
// steps go on until one makes text or the data ends.
std::size_t TUnpackedInput::ReadSome(char* buffer, std::size_t size)
{
    if (!decompressor_)
        return ReadPlain(buffer, size);
    for (;;) {
        if (packedBegin_ == packedEnd_ && !fileEnded_)
            ReadPacked();
        std::string_view in(packed_.data() + packedBegin_, packedEnd_ - packedBegin_);
        const std::size_t made = decompressor_->Step(in, buffer, size, fileEnded_);
        packedBegin_ = packedEnd_ - in.size();
        if (made > 0)
            return made;
        if (fileEnded_ && in.empty()) {
            if (!decompressor_->AtStreamEnd())
                throw EDamagedData(file_.Name(), CompressionName(compression_), "cut short");
            return 0;
        }
    }
}

}  // namespace quorbel
