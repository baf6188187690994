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
TOutputBuffer::TOutputBuffer(int fd) : writer_(fd, kCapacity + kReadPadding), piece_(writer_.Empty()) {}

void TOutputBuffer::AppendLarge(std::string_view bytes)
{
    while (bytes.size() > kCapacity - used_) {
        const std::size_t part = kCapacity - used_;
        std::memcpy(piece_ + used_, bytes.data(), part);
        used_ = kCapacity;
        bytes.remove_prefix(part);
        Pass();
    }
    Append(bytes);
}

void TOutputBuffer::Pass()
{
    writer_.Write(piece_, used_);
    used_ = 0;
    piece_ = writer_.Empty();
}

void TOutputBuffer::Flush()
{
    writer_.WriteNow(piece_, used_);
    used_ = 0;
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
