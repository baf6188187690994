#include "files/TemporaryFile.h"

#include "files/Errors.h"
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <random>

namespace quorbel {

namespace {

[[noreturn]] void ThrowInOut(int errorNumber) { throw EInOutError::FromErrno(errorNumber); }

// Errors by which open says that the file system or kernel has no unnamed files.
bool NoUnnamedFiles(int errorNumber)
{
    return errorNumber == EOPNOTSUPP || errorNumber == EISDIR || errorNumber == EINVAL;
}

// Made here, not by mkostemp: that gives its file mode 0600 whatever the
// umask allows, and cannot give a name to a file made without one.
std::string ShortName(const std::string& folder)
{
    static std::mt19937_64 random{std::random_device{}()};
    static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    std::string name = folder + "/.quorbel-";
    for (int i = 0; i < 8; ++i)
        name += kLetters[random() % (sizeof kLetters - 1)];
    return name;
}

std::string DescriptorPath(int fd) { return "/proc/self/fd/" + std::to_string(fd); }

}  // namespace

std::string TemporaryFolder()
{
    const char* folder = std::getenv("TMPDIR");
    return folder && *folder ? folder : "/tmp";
}

// Where unnamed files cannot be made, a named one loses its name at once,
// with the signals that would leave it behind held back meanwhile.
int UnnamedFile(const std::string& folder)
{
    const int fd = SystemCalls().open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || !NoUnnamedFiles(errno))
        return fd;
    std::string name = folder + "/.quorbel-XXXXXX";
    const TSignalsHeld held;
    const int named = mkostemp(name.data(), O_CLOEXEC);
    if (named >= 0)
        SystemCalls().unlink(name.c_str());
    return named;
}

TTemporaryFile::TTemporaryFile(const std::string& folder, mode_t mode) : folder_(folder)
{
    fd_ = SystemCalls().open(folder.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, mode);
    if (fd_ >= 0)
        return;
    if (!NoUnnamedFiles(errno))
        ThrowInOut(errno);
    TakeShortName([this, mode](const std::string& name) {
        fd_ = SystemCalls().open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0 && errno != EEXIST)
            ThrowInOut(errno);
        return fd_ >= 0;
    });
}

TTemporaryFile::~TTemporaryFile()
{
    if (fd_ >= 0)
        SystemCalls().close(fd_);
    if (!name_.empty())
        SystemCalls().unlink(name_.c_str());
}

// An unnamed file that the target's name is still free for takes that name
// at once; otherwise the file is named first and renamed over the target.
void TTemporaryFile::Replace(const std::string& target)
{
    if (SystemCalls().fsync(fd_) != 0)
        ThrowInOut(errno);
    if (name_.empty()) {
        if (LinkAs(target)) {
            try {
                Close();
            } catch (...) {
                SystemCalls().unlink(target.c_str());
                throw;
            }
            return;
        }
        TakeShortName([this](const std::string& name) { return LinkAs(name); });
    }
    Close();
    if (SystemCalls().rename(name_.c_str(), target.c_str()) != 0)
        ThrowInOut(errno);
    const TSignalsHeld held;
    name_.clear();
    removal_.reset();
}

// False when something of that name exists.
bool TTemporaryFile::LinkAs(const std::string& name)
{
    if (SystemCalls().linkat(AT_FDCWD, DescriptorPath(fd_).c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0)
        return true;
    if (errno != EEXIST)
        ThrowInOut(errno);
    return false;
}

// Until `take` gives the file a name, false when something has that name.
void TTemporaryFile::TakeShortName(const std::function<bool(const std::string&)>& take)
{
    for (;;) {
        const std::string name = ShortName(folder_);
        const TSignalsHeld held;
        if (take(name)) {
            name_ = name;
            removal_.emplace(name_);
            return;
        }
    }
}

void TTemporaryFile::Close()
{
    const int fd = fd_;
    fd_ = -1;
    if (SystemCalls().close(fd) != 0)
        ThrowInOut(errno);
}

}  // namespace quorbel
