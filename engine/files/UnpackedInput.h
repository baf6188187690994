#pragma once

#include "files/Compression.h"
#include "files/Decompressor.h"
#include "files/InputFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace quorbel {

// A regular file read as its text: decompressed as it is read where its
// first bytes are the magic of a compression, whatever its name, byte for
// byte as it is otherwise. Data that does not decompress, or ends within a
// stream, raises EDamagedData.
class TUnpackedInput {
public:
    // Opens `path`, naming `shownName` in messages (see TInputFile).
    TUnpackedInput(const std::string& path, const std::string& shownName);
    // Opens `path` to read its bytes as they are from byte `offset` on.
    TUnpackedInput(const std::string& path, const std::string& shownName, std::uint64_t offset);

    TCompression Compression() const { return compression_; }
    // Reads up to `size` bytes of the text; 0 at its end.
    std::size_t ReadSome(char* buffer, std::size_t size);
    // The bytes read from the file so far: compressed ones for a compressed
    // file.
    std::uint64_t FileBytesRead() const { return fileBytesRead_; }
    const TInputFile& File() const { return file_; }

private:
    std::size_t ReadPlain(char* buffer, std::size_t size);
    std::size_t ReadFile(char* buffer, std::size_t size);
    void ReadPacked();

    TInputFile file_;
    std::uint64_t fileBytesRead_ = 0;
    TCompression compression_ = TCompression::kNone;
    std::unique_ptr<TDecompressor> decompressor_;
    // Read and not yet decompressed; for a plain file, the bytes read to
    // tell it from a compressed one and not yet taken.
    std::vector<char> packed_;
    std::size_t packedBegin_ = 0;
    std::size_t packedEnd_ = 0;
    bool fileEnded_ = false;
};

}  // namespace quorbel
