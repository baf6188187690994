/*
 * Makes UTF-8 copies of UTF-16 files in unnamed temporary files by reading each source in 256 KiB
 * pieces, decoding each piece and writing all of its output. Every copy's descriptor stays open
 * until the object is destroyed, and a copy is reached through its /proc/self/fd path. Those paths
 * therefore hold only while the object lives. The source's state is checked before and after
 * reading, so that a copy matches the file its titles were read from.
 */
#include "text/DecodedCopies.h"

#include "files/Errors.h"
#include "files/TemporaryFile.h"
#include "files/UnpackedInput.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>

namespace quorbel {

namespace {

constexpr std::size_t kPiece = std::size_t{256} << 10;

[[noreturn]] void RefuseCopy(const std::string& fileName, const std::string& folder, int errorNumber)
{
    throw EQuorbelError(AboutFile(
        fileName, "its copy in UTF-8 cannot be kept in " + folder + " (" + SystemErrorText(errorNumber) + ")"));
}

void WriteAll(int fd, const char* bytes, std::size_t size, const std::string& fileName, const std::string& folder)
{
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        // A write cut short by a signal is retried; a partial write moves on and loops for the
        // rest.
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            RefuseCopy(fileName, folder, errno);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

}  // namespace

TDecodedCopies::~TDecodedCopies()
{
    for (const int fd : copies_)
        close(fd);
}

// Read to exactly the size the title line was read at, as the pieces of any
// other file are, so that the copy is of the file the titles came from.
TDecodedCopy TDecodedCopies::Add(const std::string& fileName, TUtf16Order order, const TFileState& state)
{
    const std::string folder = TemporaryFolder();
    const int fd = UnnamedFile(folder);
    if (fd < 0)
        RefuseCopy(fileName, folder, errno);
    // Stored before anything else can throw, so the destructor closes it even when the copy fails.
    copies_.push_back(fd);
    TUnpackedInput file(fileName, fileName);
    if (file.File().State() != state)
        throw EFileChanged(fileName);
    TUtf16Decoder decoder(order, fileName);
    const std::unique_ptr<char[]> piece(new char[kPiece]);
    // Sized by MostOut, so one whole piece always fits decoded.
    const std::unique_ptr<char[]> decoded(new char[TUtf16Decoder::MostOut(kPiece)]);
    for (std::size_t got; (got = file.ReadSome(piece.get(), kPiece)) > 0;) {
        WriteAll(fd, decoded.get(), decoder.Decode(piece.get(), got, decoded.get()), fileName, folder);
    }
    // Both the bytes read and the file's state now must match the state given; otherwise the file
    // grew, shrank or changed while it was read.
    if (file.FileBytesRead() != static_cast<std::uint64_t>(state.size) || file.File().StateNow() != state)
        throw EFileChanged(fileName);
    decoder.Finish();
    struct stat status {};
    if (fstat(fd, &status) != 0)
        RefuseCopy(fileName, folder, errno);
    // The state returned is the copy's own, taken from fstat, not the source's.
    return {"/proc/self/fd/" + std::to_string(fd), TFileState(status)};
}

}  // namespace quorbel
