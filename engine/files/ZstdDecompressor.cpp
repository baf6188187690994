/*
 * Decompresses zstd data, frame after frame, through one ZSTD_DCtx. Each Step gives
 * ZSTD_decompressStream what is left of the input and the caller's output, drops the taken input
 * from `in`, and returns the bytes made. `last` goes unused: frameEnded_ records whether the data
 * so far ends exactly at a frame's end.
 */
#include "files/Decompressor.h"

#include <zstd.h>
#include <zstd_errors.h>

#include <new>

namespace quorbel {

namespace {

// Frames follow one another, skippable ones among them, as pzstd writes.
class TZstdDecompressor final : public TDecompressor {
public:
    explicit TZstdDecompressor(const std::string& fileName)
        : TDecompressor(fileName, TCompression::kZstd), context_(ZSTD_createDCtx())
    {
        if (!context_)
            throw std::bad_alloc();
    }
    ~TZstdDecompressor() override { ZSTD_freeDCtx(context_); }
    TZstdDecompressor(const TZstdDecompressor&) = delete;
    TZstdDecompressor& operator=(const TZstdDecompressor&) = delete;

    std::size_t Step(std::string_view& in, char* out, std::size_t size, bool) override
    {
        ZSTD_inBuffer input{in.data(), in.size(), 0};
        ZSTD_outBuffer output{out, size, 0};
        const std::size_t result = ZSTD_decompressStream(context_, &output, &input);
        in.remove_prefix(input.pos);
        if (ZSTD_isError(result)) {
            const ZSTD_ErrorCode code = ZSTD_getErrorCode(result);
            if (code == ZSTD_error_memory_allocation)
                throw std::bad_alloc();
            // A bad frame start right after a whole frame is bytes behind the stream, not a broken
            // frame.
            if (code == ZSTD_error_prefix_unknown && frameEnded_)
                Damaged("trailing garbage");
            Damaged(code == ZSTD_error_checksum_wrong ? "checksum" : "invalid data");
        }
        // A step that took and made nothing keeps the last answer; result 0 means a frame was
        // finished and all of it flushed.
        if (input.pos > 0 || output.pos > 0)
            frameEnded_ = result == 0;
        return output.pos;
    }

    bool AtStreamEnd() const override { return frameEnded_; }

private:
    ZSTD_DCtx* context_;
    bool frameEnded_ = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeZstdDecompressor(const std::string& fileName)
{
    return std::make_unique<TZstdDecompressor>(fileName);
}

}  // namespace quorbel
