/*
 * Holds the parts the format decompressors share. Damaged raises EDamagedData naming the file and
 * its format, and MakeDecompressor picks the maker for a format, giving nullptr for kNone.
 */
#include "files/Decompressor.h"

#include "files/Errors.h"

#include <algorithm>

namespace quorbel {

void TDecompressor::Damaged(const std::string& problem) const
{
    throw EDamagedData(fileName_, CompressionName(compression_), problem);
}

void TDecompressor::ExpectNextStream(std::string_view in, std::string_view magic) const
{
    // Only the bytes present are compared, so a magic cut off at the end of a piece passes here.
    const std::size_t seen = std::min(in.size(), magic.size());
    if (in.substr(0, seen) != magic.substr(0, seen))
        Damaged("trailing garbage");
}

std::unique_ptr<TDecompressor> MakeDecompressor(TCompression compression, const std::string& fileName)
{
    switch (compression) {
    case TCompression::kGzip:
        return MakeGzipInflater(fileName);
    case TCompression::kZstd:
        return MakeZstdDecompressor(fileName);
    case TCompression::kXz:
        return MakeXzDecompressor(fileName);
    case TCompression::kBzip2:
        return MakeBzip2Decompressor(fileName);
    case TCompression::kNone:
        break;
    }
    return nullptr;
}

}  // namespace quorbel
