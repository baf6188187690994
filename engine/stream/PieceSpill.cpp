/*
 * Keeps a piece's early output in an unnamed temporary file. Add writes each run of bytes at
 * offset size_ with pwrite, opening the file on first use. Pass reads the bytes back with pread in
 * 1 MiB pieces, in the order they were written. Clear truncates the file, so the next piece starts
 * again at offset 0.
 */
#include "stream/PieceSpill.h"

#include "files/Errors.h"
#include "files/TemporaryFile.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>
#include <utility>

namespace quorbel {

namespace {

constexpr std::size_t kPassPiece = std::size_t{1} << 20;

}  // namespace

TPieceSpill::~TPieceSpill()
{
    if (fd_ >= 0)
        close(fd_);
}

TPieceSpill::TPieceSpill(TPieceSpill&& other) noexcept : fd_(other.fd_), size_(other.size_)
{
    other.fd_ = -1;
    other.size_ = 0;
}

bool TPieceSpill::Add(std::string_view bytes)
{
    if (fd_ < 0 && (fd_ = UnnamedFile(TemporaryFolder())) < 0)
        return false;
    const std::size_t size = bytes.size();
    // size_ grows only once all of `bytes` is written, so a failed Add leaves what was kept before
    // as it was.
    for (std::uint64_t at = size_; !bytes.empty();) {
        const ssize_t written = pwrite(fd_, bytes.data(), bytes.size(), static_cast<off_t>(at));
        // A write stopped by a signal is tried again; one that writes 0 bytes is taken as a full
        // folder.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(written));
        at += static_cast<std::uint64_t>(written);
    }
    size_ += size;
    return true;
}

void TPieceSpill::Pass(const std::function<void(std::string_view)>& write)
{
    if (size_ == 0)
        return;
    const std::unique_ptr<char[]> piece(new char[kPassPiece]);
    for (std::uint64_t at = 0; at < size_;) {
        const ssize_t got =
            pread(fd_, piece.get(), std::min<std::uint64_t>(kPassPiece, size_ - at), static_cast<off_t>(at));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            throw EQuorbelError("Output waiting in " + TemporaryFolder() + " cannot be read back ("
                                + SystemErrorText(got < 0 ? errno : EIO) + ")");
        write({piece.get(), static_cast<std::size_t>(got)});
        at += static_cast<std::uint64_t>(got);
    }
    Clear();
}

// Cut to nothing, the file lets its pages go.
void TPieceSpill::Clear()
{
    // When truncating fails, the file is dropped, and the next Add opens a new one rather than
    // reusing old bytes.
    if (size_ > 0 && ftruncate(fd_, 0) != 0)
        close(std::exchange(fd_, -1));
    size_ = 0;
}

}  // namespace quorbel
