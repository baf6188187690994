#include "files/Compression.h"

namespace quorbel {

namespace {

constexpr std::string_view kGzipMagic = "\x1f\x8b";
constexpr std::string_view kZstdMagic = "\x28\xb5\x2f\xfd";
constexpr std::string_view kXzMagic{"\xfd\x37\x7a\x58\x5a\x00", 6};
// A block begins with the digits of pi, the end of the stream with those of
// the square root of pi, both in binary-coded decimal.
constexpr std::string_view kBzip2Block = "\x31\x41\x59\x26\x53\x59";
constexpr std::string_view kBzip2End = "\x17\x72\x45\x38\x50\x90";

bool IsBzip2(std::string_view start)
{
    if (start.size() < 10 || !start.starts_with("BZh") || start[3] < '1' || start[3] > '9')
        return false;
    const std::string_view mark = start.substr(4, 6);
    return mark == kBzip2Block || mark == kBzip2End;
}

}  // namespace

TCompression CompressionOf(std::string_view start)
{
    if (start.starts_with(kGzipMagic))
        return TCompression::kGzip;
    if (start.starts_with(kZstdMagic))
        return TCompression::kZstd;
    if (start.starts_with(kXzMagic))
        return TCompression::kXz;
    if (IsBzip2(start))
        return TCompression::kBzip2;
    return TCompression::kNone;
}

std::string_view CompressionName(TCompression compression)
{
    switch (compression) {
    case TCompression::kGzip:
        return "gzip";
    case TCompression::kZstd:
        return "zstd";
    case TCompression::kXz:
        return "xz";
    case TCompression::kBzip2:
        return "bzip2";
    case TCompression::kNone:
        break;
    }
    return {};
}

}  // namespace quorbel
