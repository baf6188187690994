#include "table/LoadMemory.h"

#include "files/Errors.h"
#include "files/InputFile.h"
#include "files/RecordedTextSize.h"
#include "files/UnpackedInput.h"
#include "text/LineBreaks.h"
#include "text/LineIndex.h"
#include "text/Utf16.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <vector>

namespace quorbel {

namespace {

constexpr std::size_t kSample = 64 * 1024;
// The index grows by doubling, so for a moment it may take twice its size.
constexpr std::uint64_t kIndexGrowth = 2;

std::optional<std::uint64_t> MemAvailable()
{
    std::ifstream info("/proc/meminfo");
    std::string key;
    std::uint64_t kilobytes = 0;
    std::string unit;
    while (info >> key >> kilobytes >> unit) {
        if (key == "MemAvailable:")
            return kilobytes * 1024;
    }
    return std::nullopt;
}

struct TTextSample {
    std::vector<char> bytes;  // the start of the text
    std::uint64_t size;       // the whole text's
};

// The start of a compressed file's text, and the size of the whole: the
// file's size times how much text the start made of the bytes read for it
// (rather less than the ratio, since more is read than the start takes), or
// what the file records where that is more. A record alone may tell too
// little: gzip's counts the last member only, modulo 4 GiB, and zstd's the
// first frame only.
TTextSample SampleText(const std::string& fileName, TCompression compression, std::uint64_t size)
{
    TTextSample sample{std::vector<char>(kSample), 0};
    try {
        TUnpackedInput file(fileName, fileName);
        std::size_t made = 0;
        for (std::size_t got = 1; made < kSample && got > 0; made += got)
            got = file.ReadSome(sample.bytes.data() + made, kSample - made);
        sample.bytes.resize(made);
        const std::uint64_t recorded = RecordedTextSize(fileName, compression, size);
        sample.size = std::max(recorded, size * made / std::max<std::uint64_t>(file.FileBytesRead(), 1));
    } catch (const EQuorbelError&) {
        // Loading it will say so.
        sample.bytes.clear();
    }
    return sample;
}

// The memory one file of `size` bytes takes once read, from the line breaks
// in its first bytes. Read directly, not through the calls tests replace: a
// guess must not disturb what they stage for the load itself.
std::uint64_t MemoryForFile(const std::string& fileName, std::uint64_t size)
{
    const int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return 0;
    std::vector<char> sample(kSample + 16);
    ssize_t got = ::read(fd, sample.data(), kSample);
    ::close(fd);
    const TCompression compression =
        CompressionOf({sample.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0))});
    if (compression != TCompression::kNone) {
        TTextSample text = SampleText(fileName, compression, size);
        got = static_cast<ssize_t>(text.bytes.size());
        size = text.size;
        sample = std::move(text.bytes);
        sample.resize(sample.size() + 16);
    }
    // A file in UTF-16 is held as its UTF-8, from half to one and a half
    // times its size: its sample, decoded, tells how large.
    if (const TUtf16Order order = Utf16Order({sample.data(), static_cast<std::size_t>(std::max<ssize_t>(got, 0))});
        order != TUtf16Order::kNone) {
        std::vector<char> decoded(TUtf16Decoder::MostOut(static_cast<std::size_t>(got)) + 16);
        try {
            TUtf16Decoder decoder(order, fileName);
            const std::size_t made = decoder.Decode(sample.data(), static_cast<std::size_t>(got), decoded.data());
            size = static_cast<std::uint64_t>(static_cast<double>(size) * static_cast<double>(made)
                                              / static_cast<double>(got));
            sample = std::move(decoded);
            got = static_cast<ssize_t>(made);
        } catch (const ENotUtf16&) {
            // Loading it will say so.
        }
    }
    std::uint64_t breaks = 0;
    for (ssize_t block = 0; block < got; block += 16) {
        unsigned mask = LineBreakMask(sample.data() + block);
        if (got - block < 16)
            mask &= (1u << (got - block)) - 1;
        breaks += static_cast<unsigned>(__builtin_popcount(mask));
    }
    const std::uint64_t lineLength = got > 0 ? static_cast<std::uint64_t>(got) / (breaks + 1) + 1 : 1;
    const std::uint64_t lines = size / lineLength + 1;
    const bool wide = lineLength * TLineIndex::kGroupLines > TLineIndex::kWideGroup;
    const std::uint64_t index = (wide ? lines * 8 : lines / TLineIndex::kGroupLines * 8) * kIndexGrowth;
    return size + 1 + kReadPadding + index;
}

}  // namespace

TLoadNeeds LoadNeeds(const std::vector<std::string>& fileNames)
{
    TLoadNeeds needs;
    for (const std::string& name : fileNames) {
        struct stat status {};
        if (::stat(name.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
            continue;
        const auto size = static_cast<std::uint64_t>(status.st_size);
        needs.bytes += size;
        needs.memory += MemoryForFile(name, size);
    }
    return needs;
}

TAvailableMemory& AvailableMemory()
{
    static TAvailableMemory source = &MemAvailable;
    return source;
}

void CheckMemory(const TLoadNeeds& needs)
{
    const std::optional<std::uint64_t> available = AvailableMemory()();
    if (available && needs.memory > *available)
        throw ENotEnoughMemory(needs.memory, *available);
}

}  // namespace quorbel
