/*
 * Opens regular files for reading and records each file's device, inode, size and modification
 * time as a TFileState. Comparing a later StateNow or StateOfName with that state using == tells
 * whether the file changed in between. Every failure becomes an EFOpenError that carries the shown
 * name and errno.
 */
#include "files/InputFile.h"

#include "files/Errors.h"
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace quorbel {

TFileState::TFileState(const struct stat& status)
    : device(status.st_dev), inode(status.st_ino), size(status.st_size), modified(status.st_mtim)
{
}

bool TFileState::operator==(const TFileState& other) const
{
    // Nanoseconds count too: a rewrite within the same second still differs. A replacement of the
    // same size differs by its inode.
    return device == other.device && inode == other.inode && size == other.size
        && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec;
}

std::optional<TFileState> StateOfName(const std::string& fileName)
{
    struct stat status {};
    // Any failure of stat, whether a missing file or a refused path, gives nothing.
    if (stat(fileName.c_str(), &status) != 0)
        return std::nullopt;
    return TFileState(status);
}

namespace {

// Opens non-blocking, so that opening a FIFO nobody writes to returns at
// once; anything but a regular file is then refused.
int OpenRegularFile(const std::string& path, const std::string& fileName, struct stat& status)
{
    const int fd = SystemCalls().open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0);
    if (fd < 0)
        throw EFOpenError(fileName, errno);
    int refusal = 0;
    // fstat looks at what was opened rather than at the name, so the file checked is the one that
    // will be read.
    if (fstat(fd, &status) != 0)
        refusal = errno;
    else if (S_ISDIR(status.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(status.st_mode))
        refusal = EINVAL;
    if (refusal != 0) {
        // The constructor does not complete when it throws, so no destructor would close this
        // descriptor.
        SystemCalls().close(fd);
        throw EFOpenError(fileName, refusal);
    }
    return fd;
}

}  // namespace

TInputFile::TInputFile(const std::string& fileName) : TInputFile(fileName, fileName, {}) {}

TInputFile::TInputFile(const std::string& path, const std::string& shownName) : TInputFile(path, shownName, {}) {}

// fd_ is declared before state_. OpenRegularFile therefore fills `status` before state_ is built
// from it.
TInputFile::TInputFile(const std::string& path, const std::string& shownName, struct stat status)
    : name_(shownName), fd_(OpenRegularFile(path, shownName, status)), state_(status)
{
}

TFileState TInputFile::StateNow() const
{
    struct stat status {};
    if (fstat(fd_, &status) != 0)
        throw EFOpenError(name_, errno);
    return TFileState(status);
}

TInputFile::~TInputFile() { SystemCalls().close(fd_); }

void TInputFile::SeekTo(std::uint64_t offset)
{
    // An offset of 0 makes no call.
    if (offset > 0 && lseek(fd_, static_cast<off_t>(offset), SEEK_SET) < 0)
        throw EFOpenError(name_, errno);
}

std::size_t TInputFile::ReadSome(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = SystemCalls().read(fd_, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        // A read cut short by a signal before any data arrived is tried again.
        if (errno != EINTR)
            throw EFOpenError(name_, errno);
    }
}

}  // namespace quorbel
