#pragma once

#include "files/Compression.h"
#include "files/OutputFile.h"

#include <functional>
#include <string>

namespace quorbel {

// How a result saved under `name` is compressed: gzip for a name that ends
// in ".gz", zstd for ".zst", as `tar -a` chooses; kNone for any other.
TCompression CompressionForName(const std::string& name);

// Writes what `produce` gives into `output` compressed as `compression`,
// gzip or zstd, on the thread that writes it.
void WriteCompressed(TCompression compression, TOutputBuffer& output,
                     const std::function<void(TOutputBuffer&)>& produce);

}  // namespace quorbel
