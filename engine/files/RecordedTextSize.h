#pragma once

#include "files/Compression.h"

#include <cstdint>
#include <string>

namespace quorbel {

// The size of a compressed file's text as the file records it: the length
// at the end of a gzip file (that of its last member, modulo 4 GiB), the
// content size in the header of a zstd file's first frame. 0 where it
// records none, or cannot be read.
std::uint64_t RecordedTextSize(const std::string& fileName, TCompression compression, std::uint64_t fileSize);

}  // namespace quorbel
