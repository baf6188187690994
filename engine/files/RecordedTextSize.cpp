/*
 * Reads, without decompressing, the text size a gzip or zstd file records: a gzip file's last four
 * bytes as a little-endian length, or the content size the zstd library finds in a first frame's
 * header; otherwise 0.
 */
#include "files/RecordedTextSize.h"

#include <fcntl.h>
#include <unistd.h>
#include <zstd.h>

#include <array>

namespace quorbel {

namespace {

constexpr std::size_t kGzipTrailer = 4;
// The longest header a zstd frame has.
constexpr std::size_t kZstdHeader = 18;

// Read directly, as the memory check reads its samples.
std::size_t ReadAt(const std::string& fileName, char* bytes, std::size_t size, std::uint64_t offset)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    const ssize_t got = ::pread(fd, bytes, size, static_cast<off_t>(offset));
    ::close(fd);
    // Errors count as nothing read.
    return got > 0 ? static_cast<std::size_t>(got) : 0;
}

}  // namespace

std::uint64_t RecordedTextSize(const std::string& fileName, TCompression compression, std::uint64_t fileSize)
{
    std::array<unsigned char, kZstdHeader> bytes{};
    const auto data = reinterpret_cast<char*>(bytes.data());
    // Example: trailer bytes 16, 39, 0, 0 give 16 + 39 × 256 = 10000; the top byte is widened
    // before its shift so it cannot overflow int.
    if (compression == TCompression::kGzip && fileSize >= kGzipTrailer
        && ReadAt(fileName, data, kGzipTrailer, fileSize - kGzipTrailer) == kGzipTrailer)
        return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | std::uint64_t{bytes[3]} << 24;
    if (compression == TCompression::kZstd) {
        const std::size_t got = ReadAt(fileName, data, bytes.size(), 0);
        const unsigned long long size = ZSTD_getFrameContentSize(data, got);
        if (size != ZSTD_CONTENTSIZE_UNKNOWN && size != ZSTD_CONTENTSIZE_ERROR)
            return size;
    }
    return 0;
}

}  // namespace quorbel
