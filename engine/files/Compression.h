#pragma once

#include <cstddef>
#include <string_view>

namespace quorbel {

// How a file's text is compressed, as its first bytes tell.
enum class TCompression { kNone, kGzip, kZstd, kXz, kBzip2 };

// The bytes it takes to tell: bzip2's magic, "BZh" and a digit, is plain
// text that a title line may begin with, so the mark of its first block (or
// of its end) that follows it is read too.
constexpr std::size_t kMagicSize = 10;

// The compression whose magic `start`, a file's first kMagicSize bytes or
// the whole of a shorter one, begins with; kNone where there is none.
TCompression CompressionOf(std::string_view start);

// "gzip", "zstd", "xz", "bzip2"; empty for kNone.
std::string_view CompressionName(TCompression compression);

}  // namespace quorbel
