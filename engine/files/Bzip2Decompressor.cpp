/*
 * Decompresses bzip2 data with libbzip2, one stream after another. Step feeds each piece to
 * BZ2_bzDecompress. Once a stream has ended, Step checks that any further input begins with the
 * next stream's magic and restarts the library state through Begin. ended_ tells AtStreamEnd
 * whether the file may end here.
 */
#include "files/Decompressor.h"

#include <bzlib.h>

#include <algorithm>
#include <climits>
#include <new>

namespace quorbel {

namespace {

class TBzip2Decompressor final : public TDecompressor {
public:
    explicit TBzip2Decompressor(const std::string& fileName) : TDecompressor(fileName, TCompression::kBzip2)
    {
        Begin();
    }
    ~TBzip2Decompressor() override { BZ2_bzDecompressEnd(&stream_); }
    TBzip2Decompressor(const TBzip2Decompressor&) = delete;
    TBzip2Decompressor& operator=(const TBzip2Decompressor&) = delete;

    // Streams one after another, as pbzip2 writes them.
    std::size_t Step(std::string_view& in, char* out, std::size_t size, bool) override
    {
        if (ended_) {
            if (in.empty())
                return 0;
            ExpectNextStream(in, "BZh");
            BZ2_bzDecompressEnd(&stream_);
            Begin();
        }
        stream_.next_in = const_cast<char*>(in.data());
        // The library counts in unsigned ints, so a larger piece is offered in parts, and `in`
        // keeps whatever was not taken.
        stream_.avail_in = static_cast<unsigned>(std::min<std::size_t>(in.size(), UINT_MAX));
        stream_.next_out = out;
        stream_.avail_out = static_cast<unsigned>(std::min<std::size_t>(size, UINT_MAX));
        const unsigned offered = stream_.avail_in;
        const unsigned room = stream_.avail_out;
        const int result = BZ2_bzDecompress(&stream_);
        in.remove_prefix(offered - stream_.avail_in);
        // Failing memory is raised as std::bad_alloc, a bad stream start as a damaged header, and
        // any other library error as invalid data.
        if (result == BZ_MEM_ERROR)
            throw std::bad_alloc();
        if (result == BZ_DATA_ERROR_MAGIC)
            Damaged("header");
        if (result != BZ_OK && result != BZ_STREAM_END)
            Damaged("invalid data");
        ended_ = result == BZ_STREAM_END;
        return room - stream_.avail_out;
    }

    bool AtStreamEnd() const override { return ended_; }

private:
    void Begin()
    {
        stream_ = bz_stream{};
        // Zero verbosity and the normal, not the small-memory, algorithm; any failure to start is
        // reported as memory running out.
        if (BZ2_bzDecompressInit(&stream_, 0, 0) != BZ_OK)
            throw std::bad_alloc();
        ended_ = false;
    }

    bz_stream stream_{};
    bool ended_ = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeBzip2Decompressor(const std::string& fileName)
{
    return std::make_unique<TBzip2Decompressor>(fileName);
}

}  // namespace quorbel
