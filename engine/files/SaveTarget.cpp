#include "files/SaveTarget.h"

#include "files/Errors.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace quorbel {

namespace {

// As many links as the kernel follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;

[[noreturn]] void ThrowInOut(int errorNumber) { throw EInOutError::FromErrno(errorNumber); }

struct TLinkEnd {
    std::string path;
    // The last link is one of /proc's links to an open file, which names
    // no path to save beside (a pipe, a terminal, a deleted file).
    bool descriptor;
};

bool InProc(const std::string& folder)
{
    struct statfs fileSystem {};
    return statfs(folder.c_str(), &fileSystem) == 0 && fileSystem.f_type == PROC_SUPER_MAGIC;
}

std::string LinkContent(const std::string& link)
{
    char content[PATH_MAX];
    const ssize_t size = readlink(link.c_str(), content, sizeof content);
    if (size < 0)
        ThrowInOut(errno);
    return std::string(content, static_cast<std::size_t>(size));
}

// The kernel's rule for protected symbolic links (fs.protected_symlinks):
// in a sticky folder that everyone may write, such as /tmp, a link is
// followed only by its owner, or when the folder's owner owns it too, so
// that no one can plant a link there that leads another user's write to a
// file of that user's choosing.
bool ProtectedLink(const std::string& link, const struct stat& status)
{
    if (status.st_uid == geteuid())
        return false;
    struct stat folder {};
    return stat(FolderOf(link).c_str(), &folder) == 0 && (folder.st_mode & (S_ISVTX | S_IWOTH)) == (S_ISVTX | S_IWOTH)
        && folder.st_uid != status.st_uid;
}

// Follows symbolic links as opening the name would, so that a link, even
// one to nothing yet, leads to the file to write, and stays a link. A link
// that the rule for protected links forbids to follow is refused, as
// opening it would be where the rule is on, whatever the system's setting.
TLinkEnd FollowLinks(std::string path)
{
    for (int links = 0; links < kMostLinks; ++links) {
        struct stat status {};
        if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode))
            return {path, false};
        if (ProtectedLink(path, status))
            ThrowInOut(EACCES);
        if (InProc(FolderOf(path)))
            return {path, true};
        const std::string content = LinkContent(path);
        path = !content.empty() && content.front() == '/' ? content : FolderOf(path) + "/" + content;
    }
    ThrowInOut(ELOOP);
}

bool IsStandardOutput(const struct stat& file)
{
    struct stat output {};
    return fstat(STDOUT_FILENO, &output) == 0 && output.st_dev == file.st_dev && output.st_ino == file.st_ino;
}

// Judged with the effective user's rights, as opening for writing judges.
bool MayWrite(const std::string& path, int access)
{
    return faccessat(AT_FDCWD, path.c_str(), access, AT_EACCESS) == 0;
}

}  // namespace

std::string FolderOf(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

TSaveTarget FindSaveTarget(const std::string& name)
{
    const TLinkEnd end = FollowLinks(name);
    struct stat status {};
    if (stat(end.path.c_str(), &status) != 0) {
        if (errno != ENOENT || end.descriptor)
            ThrowInOut(errno);
        return {TSaveWay::Replace, end.path, std::nullopt};
    }
    if (end.descriptor)
        return {IsStandardOutput(status) ? TSaveWay::StandardOutput : TSaveWay::Stream, end.path, status};
    if (S_ISDIR(status.st_mode))
        ThrowInOut(EISDIR);
    if (!S_ISREG(status.st_mode))
        return {TSaveWay::Stream, end.path, status};
    if (!MayWrite(end.path, W_OK))
        ThrowInOut(errno);
    if (status.st_nlink > 1 || !MayWrite(FolderOf(end.path), W_OK | X_OK))
        return {TSaveWay::WriteInto, end.path, status};
    return {TSaveWay::Replace, end.path, status};
}

}  // namespace quorbel
