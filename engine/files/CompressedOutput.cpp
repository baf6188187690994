/*
 * Compresses the merged text as it is written. WriteCompressed puts a TOutputBuffer in front of
 * the real output and sends each of its flushes to an ISA-L gzip or a zstd compressor. It lets the
 * producer write plain text into that buffer, flushes it, then closes the stream. Each Append to
 * the real output holds at most kPackedPiece bytes.
 */
#include "files/CompressedOutput.h"

#include <isa-l/igzip_lib.h>
#include <zstd.h>

#include <algorithm>
#include <memory>
#include <new>
#include <thread>

namespace quorbel {

namespace {

// Room for one round of compressed output; each round is appended to the output before the next
// begins.
constexpr std::size_t kPackedPiece = std::size_t{256} << 10;

class TCompressor {
public:
    virtual ~TCompressor() = default;
    // Compresses `text` into `output`, all of it once `last`.
    virtual void Write(std::string_view text, bool last, TOutputBuffer& output) = 0;
};

// ISA-L's level 1, igzip's own: some 15 % larger than gzip -6 on logs, but
// ten times as fast, so that a merge written compressed still runs at the
// pace of the disk rather than of one core.
class TGzipDeflater final : public TCompressor {
public:
    TGzipDeflater() : levelBuffer_(new std::uint8_t[ISAL_DEF_LVL1_DEFAULT]), packed_(new char[kPackedPiece])
    {
        isal_deflate_init(&stream_);
        stream_.level = 1;
        stream_.level_buf = levelBuffer_.get();
        // Level 1 needs a working buffer of this library-given size; gzip_flag adds the gzip
        // header and trailer around the deflate data.
        stream_.level_buf_size = ISAL_DEF_LVL1_DEFAULT;
        stream_.gzip_flag = IGZIP_GZIP;
    }

    void Write(std::string_view text, bool last, TOutputBuffer& output) override
    {
        stream_.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(text.data()));
        stream_.avail_in = static_cast<std::uint32_t>(text.size());
        stream_.end_of_stream = last;
        // Rounds go on until all input is taken and, on the last call, until the stream has
        // written its end, which may need more than one buffer.
        do {
            stream_.next_out = reinterpret_cast<std::uint8_t*>(packed_.get());
            stream_.avail_out = kPackedPiece;
            if (isal_deflate(&stream_) != COMP_OK)
                throw std::bad_alloc();
            output.Append(std::string_view(packed_.get(), kPackedPiece - stream_.avail_out));
        } while (stream_.avail_in > 0 || (last && stream_.internal_state.state != ZSTATE_END));
    }

private:
    isal_zstream stream_;
    std::unique_ptr<std::uint8_t[]> levelBuffer_;
    std::unique_ptr<char[]> packed_;
};

// zstd's level 3, the tool's own, on the spare cores.
class TZstdCompressor final : public TCompressor {
public:
    TZstdCompressor() : context_(ZSTD_createCCtx()), packed_(new char[kPackedPiece])
    {
        if (!context_)
            throw std::bad_alloc();
        ZSTD_CCtx_setParameter(context_, ZSTD_c_compressionLevel, 3);
        // Each frame ends with a checksum of its content, and the work is spread over as many
        // workers as the machine reports threads.
        ZSTD_CCtx_setParameter(context_, ZSTD_c_checksumFlag, 1);
        ZSTD_CCtx_setParameter(context_, ZSTD_c_nbWorkers, static_cast<int>(std::thread::hardware_concurrency()));
    }
    ~TZstdCompressor() override { ZSTD_freeCCtx(context_); }
    TZstdCompressor(const TZstdCompressor&) = delete;
    TZstdCompressor& operator=(const TZstdCompressor&) = delete;

    void Write(std::string_view text, bool last, TOutputBuffer& output) override
    {
        ZSTD_inBuffer input{text.data(), text.size(), 0};
        // `left` starts at 1 so that a last call with no input still runs once. With ZSTD_e_end
        // the call returns how much is still to flush, and 0 once the frame is closed.
        for (std::size_t left = 1; input.pos < input.size || (last && left > 0);) {
            ZSTD_outBuffer packed{packed_.get(), kPackedPiece, 0};
            left = ZSTD_compressStream2(context_, &packed, &input, last ? ZSTD_e_end : ZSTD_e_continue);
            if (ZSTD_isError(left))
                throw std::bad_alloc();
            output.Append(std::string_view(packed_.get(), packed.pos));
        }
    }

private:
    ZSTD_CCtx* context_;
    std::unique_ptr<char[]> packed_;
};

}  // namespace

TCompression CompressionForName(const std::string& name)
{
    if (name.ends_with(".gz"))
        return TCompression::kGzip;
    if (name.ends_with(".zst"))
        return TCompression::kZstd;
    return TCompression::kNone;
}

void WriteCompressed(TCompression compression, TOutputBuffer& output,
                     const std::function<void(TOutputBuffer&)>& produce)
{
    std::unique_ptr<TCompressor> compressor;
    // Any compression other than gzip gets zstd, so callers pass only kGzip or kZstd.
    if (compression == TCompression::kGzip)
        compressor = std::make_unique<TGzipDeflater>();
    else
        compressor = std::make_unique<TZstdCompressor>();
    TOutputBuffer text([&](std::string_view bytes) { compressor->Write(bytes, false, output); });
    produce(text);
    // The buffered text must reach the compressor before the closing call, or its tail would fall
    // outside the finished stream.
    text.Flush();
    compressor->Write({}, true, output);
}

}  // namespace quorbel
