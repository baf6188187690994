/*
 * Decompresses gzip data through ISA-L's igzip, for the TDecompressor base to drive one Step at a
 * time. Each Step gives igzip as much input and output room as its 32-bit counts hold, takes off
 * `in` what igzip used, and returns the bytes it made. A negative result is reported as damaged
 * data. After a member ends, the next Step with input left hands that input to ExpectNextStream
 * and resets the state, so that members written one after another decode as one stream.
 */
#include "files/Decompressor.h"

#include <isa-l/igzip_lib.h>

#include <algorithm>
#include <cstdint>

namespace quorbel {

namespace {

// ISA-L's inflate, igzip's: about three times as fast as zlib's on logs.
class TGzipInflater final : public TDecompressor {
public:
    explicit TGzipInflater(const std::string& fileName) : TDecompressor(fileName, TCompression::kGzip)
    {
        // The gzip wrapper mode must be set again after each reset in Step as well.
        isal_inflate_init(&state_);
        state_.crc_flag = ISAL_GZIP;
    }

    std::size_t Step(std::string_view& in, char* out, std::size_t size, bool) override
    {
        // With no input left, Step returns 0 and memberEnded_ stays true, so AtStreamEnd reports
        // the end.
        if (memberEnded_) {
            if (in.empty())
                return 0;
            ExpectNextStream(in, "\x1f\x8b");
            isal_inflate_reset(&state_);
            state_.crc_flag = ISAL_GZIP;
            memberEnded_ = false;
        }
        state_.next_in = reinterpret_cast<std::uint8_t*>(const_cast<char*>(in.data()));
        state_.avail_in = static_cast<std::uint32_t>(std::min<std::size_t>(in.size(), UINT32_MAX));
        state_.next_out = reinterpret_cast<std::uint8_t*>(out);
        state_.avail_out = static_cast<std::uint32_t>(std::min<std::size_t>(size, UINT32_MAX));
        // Kept so that what igzip used and made can be worked out afterwards: if 100 bytes are
        // offered and 30 are left, 70 come off `in`.
        const std::uint32_t offered = state_.avail_in;
        const std::uint32_t room = state_.avail_out;
        const int result = isal_inflate(&state_);
        in.remove_prefix(offered - state_.avail_in);
        if (result < 0)
            Damaged(Problem(result));
        // ISAL_BLOCK_FINISH is reached once the whole member, trailer included, has been read.
        memberEnded_ = state_.block_state == ISAL_BLOCK_FINISH;
        return room - state_.avail_out;
    }

    bool AtStreamEnd() const override { return memberEnded_; }

private:
    static std::string Problem(int result)
    {
        switch (result) {
        case ISAL_INCORRECT_CHECKSUM:
            return "checksum";
        case ISAL_INVALID_WRAPPER:
        case ISAL_UNSUPPORTED_METHOD:
            return "header";
        default:
            return "invalid data";
        }
    }

    inflate_state state_;
    bool memberEnded_ = false;
};

}  // namespace

std::unique_ptr<TDecompressor> MakeGzipInflater(const std::string& fileName)
{
    return std::make_unique<TGzipInflater>(fileName);
}

}  // namespace quorbel
