#include "OutputFile.h"

#include "Errors.h"
#include "SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

namespace quorbel {

namespace {

// A pipe takes this much before a write waits for its reader, so that the
// two meet once a buffer, not every 64 KiB as the kernel's pipes would have.
constexpr int kPipeSize = 1 << 20;

[[noreturn]] void ThrowInOut(int errorNumber) { throw EInOutError::FromErrno(errorNumber); }

// Saving through a symbolic link replaces the file it points to, not the link.
std::string ResolvedTarget(const std::string& target)
{
    struct stat status {};
    if (lstat(target.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (realpath(target.c_str(), resolved))
            return resolved;
    }
    return target;
}

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string TemporaryName(const std::string& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    const auto slash = target.rfind('/');
    const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
    return folder + "." + base + ".quorbel-" + std::to_string(random() % 1000000000);
}

void SyncFolder(const std::string& folder)
{
    const int fd = SystemCalls().open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd >= 0) {
        SystemCalls().fsync(fd);
        SystemCalls().close(fd);
    }
}

}  // namespace

// The slack past the capacity takes the last step of a padded copy.
TOutputBuffer::TOutputBuffer(int fd) : fd_(fd), pending_(new char[kCapacity + kReadPadding])
{
    // A pipe that refuses to grow just stays as it is.
    struct stat status {};
    if (fstat(fd, &status) == 0 && S_ISFIFO(status.st_mode))
        fcntl(fd, F_SETPIPE_SZ, kPipeSize);
}

TOutputBuffer::TOutputBuffer(TSink sink) : sink_(std::move(sink)), pending_(new char[kCapacity + kReadPadding]) {}

void TOutputBuffer::AppendLarge(std::string_view bytes)
{
    if (bytes.size() >= kCapacity)
        return WriteThrough(bytes);
    Flush();
    std::memcpy(pending_.get(), bytes.data(), bytes.size());
    used_ = bytes.size();
}

void TOutputBuffer::Flush()
{
    WriteAll(std::string_view(pending_.get(), used_));
    used_ = 0;
}

void TOutputBuffer::WriteThrough(std::string_view bytes)
{
    Flush();
    WriteAll(bytes);
}

void TOutputBuffer::WriteAll(std::string_view bytes)
{
    if (sink_)
        return sink_(bytes);
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t got = SystemCalls().write(fd_, bytes.data() + written, bytes.size() - written);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            ThrowInOut(errno);
        written += static_cast<std::size_t>(got);
    }
}

TAtomicFile::TAtomicFile(const std::string& target) : target_(ResolvedTarget(target))
{
    struct stat existing {};
    const bool exists = stat(target_.c_str(), &existing) == 0;
    if (exists && S_ISDIR(existing.st_mode))
        ThrowInOut(EISDIR);
    do {
        temporary_ = TemporaryName(target_);
        fd_ = SystemCalls().open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd_ < 0 && errno == EEXIST);
    if (fd_ < 0)
        ThrowInOut(errno);
    if (exists)
        fchmod(fd_, existing.st_mode & 07777);
}

TAtomicFile::~TAtomicFile()
{
    if (fd_ >= 0)
        Discard();
}

void TAtomicFile::Discard()
{
    SystemCalls().close(fd_);
    fd_ = -1;
    SystemCalls().unlink(temporary_.c_str());
}

void TAtomicFile::Commit()
{
    int failure = SystemCalls().fsync(fd_) == 0 ? 0 : errno;
    if (SystemCalls().close(fd_) != 0 && failure == 0)
        failure = errno;
    fd_ = -1;
    if (failure == 0 && SystemCalls().rename(temporary_.c_str(), target_.c_str()) != 0)
        failure = errno;
    if (failure != 0) {
        SystemCalls().unlink(temporary_.c_str());
        ThrowInOut(failure);
    }
    SyncFolder(FolderOf(target_));
}

}  // namespace quorbel
