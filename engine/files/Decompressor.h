#pragma once

#include "files/Compression.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace quorbel {

// Turns one file's compressed data into its text, piece by piece, however
// the data is cut into pieces. Data that does not decompress raises
// EDamagedData naming the file; memory running out, std::bad_alloc. A file
// may hold several streams one after another (as `cat a.gz b.gz` makes),
// and is read to its end.
class TDecompressor {
public:
    virtual ~TDecompressor() = default;

    // Decompresses from the front of `in`, dropping from it what it takes,
    // into `out`, up to `size` bytes; returns how many it made. `last` says
    // that `in` holds the rest of the file. Makes nothing only once `in` is
    // used up, or when the output waits for more input.
    virtual std::size_t Step(std::string_view& in, char* out, std::size_t size, bool last) = 0;
    // Whether the data so far ends where a stream ends, so that a file
    // ending there is whole.
    virtual bool AtStreamEnd() const = 0;

protected:
    TDecompressor(std::string fileName, TCompression compression)
        : fileName_(std::move(fileName)), compression_(compression)
    {
    }
    [[noreturn]] void Damaged(const std::string& problem) const;
    // Past the end of a stream, what follows must begin another: anything
    // else, even zeros, is refused as the end of the file cut off and
    // garbage written after it.
    void ExpectNextStream(std::string_view in, std::string_view magic) const;

private:
    std::string fileName_;
    TCompression compression_;
};

// For `fileName`, shown in messages, compressed as `compression` (not kNone).
std::unique_ptr<TDecompressor> MakeDecompressor(TCompression compression, const std::string& fileName);

// One for each format, each in a file of its own.
std::unique_ptr<TDecompressor> MakeGzipInflater(const std::string& fileName);
std::unique_ptr<TDecompressor> MakeZstdDecompressor(const std::string& fileName);
std::unique_ptr<TDecompressor> MakeXzDecompressor(const std::string& fileName);
std::unique_ptr<TDecompressor> MakeBzip2Decompressor(const std::string& fileName);

}  // namespace quorbel
