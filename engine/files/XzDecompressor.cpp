/*
 * Decompresses xz data with liblzma's stream decoder, one step at a time. Each Step hands the
 * decoder what is left of the caller's input and the caller's output space, drops the taken input
 * from `in`, and returns the bytes made. ended_ records that the data reached a stream's proper
 * end, which AtStreamEnd reports once the file is read.
 */
#include "files/Decompressor.h"

#include <lzma.h>

#include <cstdint>
#include <new>

namespace quorbel {

namespace {

class TXzDecompressor final : public TDecompressor {
public:
    explicit TXzDecompressor(const std::string& fileName) : TDecompressor(fileName, TCompression::kXz)
    {
        // Streams one after another, with the padding between them that
        // the format allows, end only where the data ends.
        if (lzma_stream_decoder(&stream_, UINT64_MAX, LZMA_CONCATENATED) != LZMA_OK)
            throw std::bad_alloc();
    }
    ~TXzDecompressor() override { lzma_end(&stream_); }
    TXzDecompressor(const TXzDecompressor&) = delete;
    TXzDecompressor& operator=(const TXzDecompressor&) = delete;

    std::size_t Step(std::string_view& in, char* out, std::size_t size, bool last) override
    {
        stream_.next_in = reinterpret_cast<const std::uint8_t*>(in.data());
        stream_.avail_in = in.size();
        stream_.next_out = reinterpret_cast<std::uint8_t*>(out);
        stream_.avail_out = size;
        // With LZMA_CONCATENATED the decoder gives LZMA_STREAM_END only under LZMA_FINISH, so
        // `last` is what lets ended_ become true.
        const lzma_ret result = lzma_code(&stream_, last ? LZMA_FINISH : LZMA_RUN);
        in.remove_prefix(in.size() - stream_.avail_in);
        switch (result) {
        case LZMA_STREAM_END:
            ended_ = true;
            break;
        case LZMA_OK:
        // Such a step makes 0 bytes; with ended_ still false, the reader then reports the data as
        // cut short.
        case LZMA_BUF_ERROR:  // no progress: the data stops short
            break;
        case LZMA_MEM_ERROR:
            throw std::bad_alloc();
        case LZMA_FORMAT_ERROR:
            Damaged("header");
        case LZMA_OPTIONS_ERROR:
            Damaged("options this program cannot read");
        default:
            Damaged("invalid data");
        }
        return size - stream_.avail_out;
    }

    bool AtStreamEnd() const override { return ended_; }

private:
    lzma_stream stream_ = LZMA_STREAM_INIT;
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeXzDecompressor(const std::string& fileName)
{
    return std::make_unique<TXzDecompressor>(fileName);
}

}  // namespace quorbel
