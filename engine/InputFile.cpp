/*
 * Opens input files and sizes their buffers: the constructor refuses anything but a regular file
 * and records its size, ReadSome retries reads cut short by signals, and every buffer keeps zeroed
 * padding behind its capacity.
 */
#include "InputFile.h"

#include "Errors.h"
#include "SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quorbel {

char* ResizeContentBuffer(char* bytes, std::size_t capacity, const std::string& fileName)
{
    // A failed realloc leaves the old buffer allocated, so it is freed before throwing; the
    // caller's pointer is then dead.
    auto* resized = static_cast<char*>(std::realloc(bytes, capacity + kReadPadding));
    if (!resized) {
        std::free(bytes);
        throw EOutOfMemory(fileName);
    }
    std::memset(resized + capacity, 0, kReadPadding);
    return resized;
}

TInputFile::TInputFile(const std::string& fileName)
    // Non-blocking, so that opening a FIFO nobody writes to returns at once.
    : name_(fileName), fd_(SystemCalls().open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK, 0))
{
    if (fd_ < 0)
        throw EFOpenError(fileName, errno);
    struct stat status {};
    int refusal = 0;
    if (fstat(fd_, &status) != 0)
        refusal = errno;
    else if (S_ISDIR(status.st_mode))
        refusal = EISDIR;
    else if (!S_ISREG(status.st_mode))
        refusal = EINVAL;
    // The descriptor is closed here because a constructor that throws never runs the destructor.
    if (refusal != 0) {
        SystemCalls().close(fd_);
        throw EFOpenError(fileName, refusal);
    }
    size_ = static_cast<std::size_t>(status.st_size);
}

TInputFile::~TInputFile() { SystemCalls().close(fd_); }

std::size_t TInputFile::ReadSome(char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t got = SystemCalls().read(fd_, buffer, size);
        if (got >= 0)
            return static_cast<std::size_t>(got);
        if (errno != EINTR)
            throw EFOpenError(name_, errno);
    }
}

}  // namespace quorbel
