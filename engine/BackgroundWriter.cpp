#include "BackgroundWriter.h"

#include "Errors.h"
#include "SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace quorbel {

namespace {

// Enough for the filling side to stay ahead of the writing one, few enough
// to keep memory flat.
constexpr std::size_t kPieces = 4;

// A pipe takes this much before a write waits for its reader: the kernel's
// usual 64 KiB would let both sides meet every 64 KiB.
constexpr int kPipeSize = 1 << 20;

void WriteAll(int fd, const char* bytes, std::size_t size)
{
    std::size_t written = 0;
    while (written < size) {
        const ssize_t got = SystemCalls().write(fd, bytes + written, size - written);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw EInOutError::FromErrno(errno);
        written += static_cast<std::size_t>(got);
    }
}

}  // namespace

TBackgroundWriter::TBackgroundWriter(int fd, std::size_t pieceSize) : fd_(fd), pieceSize_(pieceSize)
{
    // A pipe that refuses to grow just stays as it is.
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
        fcntl(fd, F_SETPIPE_SZ, kPipeSize);
}

TBackgroundWriter::~TBackgroundWriter()
{
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

char* TBackgroundWriter::Empty()
{
    std::unique_lock lock(mutex_);
    RethrowFailure();
    if (empty_.empty() && pieces_.size() < kPieces)
        return pieces_.emplace_back(new char[pieceSize_]).get();
    changed_.wait(lock, [this] { return !empty_.empty() || failure_; });
    RethrowFailure();
    char* piece = empty_.back();
    empty_.pop_back();
    return piece;
}

void TBackgroundWriter::Write(char* piece, std::size_t size)
{
    if (!thread_.joinable())
        thread_ = std::thread(&TBackgroundWriter::Run, this);
    {
        const std::lock_guard lock(mutex_);
        full_.push_back({piece, size});
    }
    changed_.notify_all();
}

void TBackgroundWriter::WriteNow(const char* bytes, std::size_t size)
{
    Drain();
    WriteAll(fd_, bytes, size);
}

void TBackgroundWriter::Drain()
{
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return (full_.empty() && !writing_) || failure_; });
    RethrowFailure();
}

void TBackgroundWriter::RethrowFailure()
{
    if (failure_)
        std::rethrow_exception(failure_);
}

// After a failed write nothing more is written: what follows would not
// follow what was written.
void TBackgroundWriter::Run()
{
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return stopping_ || !full_.empty(); });
        if (stopping_)
            return;
        const TPiece piece = full_.front();
        full_.pop_front();
        writing_ = true;
        lock.unlock();
        std::exception_ptr failure;
        try {
            WriteAll(fd_, piece.bytes, piece.size);
        } catch (const EQuorbelError&) {
            failure = std::current_exception();
        }
        lock.lock();
        writing_ = false;
        empty_.push_back(piece.bytes);
        changed_.notify_all();
        if (failure) {
            failure_ = failure;
            return;
        }
    }
}

}  // namespace quorbel
