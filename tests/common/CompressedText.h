/*
 * Builds compressed copies of text with zlib, zstd, liblzma and libbz2, and reads gzip or zstd
 * data back. Compressed sizes its string to each library's worst-case bound, compresses in one
 * call, then shrinks the string to the bytes produced. Decompressed picks a decoder by the data's
 * leading bytes and gathers its output through a fixed 64 KiB piece.
 */
#pragma once

#include <bzlib.h>
#include <lzma.h>
#include <zlib.h>
#include <zstd.h>

#include <stdexcept>
#include <string>
#include <string_view>

// Text compressed by each format's reference library, as the command-line
// tools write it, so that the program's reading is tried on data it did not
// write itself.
enum class TFormat { kGzip, kZstd, kXz, kBzip2 };

inline std::string Compressed(std::string_view text, TFormat format)
{
    std::string packed;
    switch (format) {
    case TFormat::kGzip: {
        z_stream stream{};
        // Window bits 16 + 15 ask zlib for a gzip header and trailer around a 32 KiB window, at
        // level 6.
        if (deflateInit2(&stream, 6, Z_DEFLATED, 16 + 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("deflateInit2");
        packed.resize(deflateBound(&stream, text.size()) + 32);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        stream.avail_in = static_cast<uInt>(text.size());
        stream.next_out = reinterpret_cast<Bytef*>(packed.data());
        stream.avail_out = static_cast<uInt>(packed.size());
        deflate(&stream, Z_FINISH);
        // total_out counts the bytes written, so the string keeps exactly the gzip data.
        packed.resize(stream.total_out);
        deflateEnd(&stream);
        return packed;
    }
    case TFormat::kZstd: {
        // With the checksum that the zstd tool writes.
        ZSTD_CCtx* context = ZSTD_createCCtx();
        ZSTD_CCtx_setParameter(context, ZSTD_c_checksumFlag, 1);
        packed.resize(ZSTD_compressBound(text.size()));
        packed.resize(ZSTD_compress2(context, packed.data(), packed.size(), text.data(), text.size()));
        ZSTD_freeCCtx(context);
        return packed;
    }
    case TFormat::kXz: {
        packed.resize(lzma_stream_buffer_bound(text.size()));
        std::size_t size = 0;
        lzma_easy_buffer_encode(6, LZMA_CHECK_CRC64, nullptr, reinterpret_cast<const uint8_t*>(text.data()),
                                text.size(), reinterpret_cast<uint8_t*>(packed.data()), &size, packed.size());
        packed.resize(size);
        return packed;
    }
    case TFormat::kBzip2: {
        // The room is one percent over the input plus 600 bytes; the arguments are block size 9,
        // no verbosity and the default work factor.
        packed.resize(text.size() + text.size() / 100 + 600);
        auto size = static_cast<unsigned>(packed.size());
        BZ2_bzBuffToBuffCompress(packed.data(), &size, const_cast<char*>(text.data()),
                                 static_cast<unsigned>(text.size()), 9, 0, 0);
        packed.resize(size);
        return packed;
    }
    }
    // Reached only for a value outside the four enumerators, giving an empty string.
    return packed;
}

// The text of gzip or zstd data, as the reference libraries read it; "" for
// anything else.
inline std::string Decompressed(std::string_view packed)
{
    std::string text;
    char piece[65536];
    if (packed.starts_with("\x1f\x8b")) {
        z_stream stream{};
        inflateInit2(&stream, 16 + 15);
        stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
        stream.avail_in = static_cast<uInt>(packed.size());
        // Each round hands inflate a fresh piece and keeps what it wrote; the loop ends on the
        // first result other than Z_OK, such as the stream's end or an error.
        for (int result = Z_OK; result == Z_OK;) {
            stream.next_out = reinterpret_cast<Bytef*>(piece);
            stream.avail_out = sizeof piece;
            result = inflate(&stream, Z_NO_FLUSH);
            text.append(piece, sizeof piece - stream.avail_out);
        }
        inflateEnd(&stream);
    } else if (packed.starts_with("\x28\xb5\x2f\xfd")) {
        ZSTD_DCtx* context = ZSTD_createDCtx();
        ZSTD_inBuffer in{packed.data(), packed.size(), 0};
        // A decoding error stops the loop and keeps the text decoded so far; otherwise the loop
        // runs until all input is consumed.
        while (in.pos < in.size) {
            ZSTD_outBuffer out{piece, sizeof piece, 0};
            if (ZSTD_isError(ZSTD_decompressStream(context, &out, &in)))
                break;
            text.append(piece, out.pos);
        }
        ZSTD_freeDCtx(context);
    }
    return text;
}
