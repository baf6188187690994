#include "OutputFile.h"

#include "Errors.h"
#include "SystemCalls.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace quorbel {

namespace {

// A pipe takes this much before a write waits for its reader, so that the
// two meet once a buffer, not every 64 KiB as the kernel's pipes would have.
constexpr int kPipeSize = 1 << 20;

[[noreturn]] void ThrowInOut(int errorNumber) { throw EInOutError::FromErrno(errorNumber); }

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

const char kUnchanged[] = "It is unchanged";
const char kNotCreated[] = "It was not created";
const char kPartial[] = "It now holds only part of the result";

// The owner first: changing it clears the set-user-ID and set-group-ID bits
// that the mode may then give back. False when the owner or group cannot
// be given to the file.
bool TakeOwnerAndMode(int fd, const struct stat& existing)
{
    struct stat own {};
    if (fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != existing.st_uid || own.st_gid != existing.st_gid)
        && fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    fchmod(fd, existing.st_mode & 07777);
    return true;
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

TOutputFile::TOutputFile(const std::string& name) : subject_(FileSubject(name))
{
    const TSaveTarget target = [&] {
        try {
            return FindSaveTarget(name);
        } catch (const EInOutError& error) {
            throw error.Concerning(subject_, "");
        }
    }();
    try {
        Open(target);
    } catch (const EInOutError& error) {
        DropTarget();
        throw error.Concerning(subject_, untouched_);
    }
}

TOutputFile::TOutputFile(TStandardOutput) : subject_("Standard output")
{
    struct stat status {};
    if (fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode))
        partial_ = kPartial;
}

TOutputFile::~TOutputFile() { DropTarget(); }

// Closes the target, if open, where a failure has been reported already.
void TOutputFile::DropTarget()
{
    if (ownTarget_)
        SystemCalls().close(target_);
    ownTarget_ = false;
}

void TOutputFile::Open(const TSaveTarget& target)
{
    way_ = target.way;
    path_ = target.path;
    const bool regular = !target.existing || S_ISREG(target.existing->st_mode);
    untouched_ = regular ? (target.existing ? kUnchanged : kNotCreated) : "";
    partial_ = regular ? kPartial : "";
    switch (way_) {
    case TSaveWay::Replace:
        temporary_.emplace(FolderOf(path_), 0666);
        if (!target.existing || TakeOwnerAndMode(temporary_->Descriptor(), *target.existing))
            return;
        // Replacing would take the file from its owner; writing into it keeps it theirs.
        temporary_.reset();
        way_ = TSaveWay::WriteInto;
        return OpenToWriteInto();
    case TSaveWay::WriteInto: return OpenToWriteInto();
    case TSaveWay::Stream:
        OpenTarget(O_WRONLY | O_CREAT);
        cutBeforeWriting_ = true;
        return;
    case TSaveWay::StandardOutput: return;
    }
}

void TOutputFile::OpenTarget(int flags)
{
    target_ = SystemCalls().open(path_.c_str(), flags | O_CLOEXEC, 0666);
    if (target_ < 0)
        ThrowInOut(errno);
    ownTarget_ = true;
}

// The copy goes beside the file where its folder allows, else into the
// folder for temporary files; where neither does, the result goes straight
// in, as the shell would write it.
void TOutputFile::OpenToWriteInto()
{
    OpenTarget(O_WRONLY);
    for (const std::string& folder : {FolderOf(path_), TemporaryFolder()}) {
        try {
            temporary_.emplace(folder, 0600);
            return;
        } catch (const EInOutError&) {
        }
    }
    way_ = TSaveWay::Stream;
    cutBeforeWriting_ = true;
}

// A file written straight into is cut to nothing only now, so that refusing
// to write it, as when it is also an input, leaves it whole.
void TOutputFile::Write(const std::function<void(TOutputBuffer&)>& produce)
{
    struct stat status {};
    if (cutBeforeWriting_ && fstat(target_, &status) == 0 && S_ISREG(status.st_mode))
        CutTarget();
    try {
        TOutputBuffer output(temporary_ ? temporary_->Descriptor() : target_);
        produce(output);
        output.Flush();
    } catch (const EInOutError& error) {
        throw error.Concerning(subject_, temporary_ ? untouched_ : partial_);
    }
    Complete();
}

void TOutputFile::Complete()
{
    switch (way_) {
    case TSaveWay::Replace:
        try {
            temporary_->Replace(path_);
        } catch (const EInOutError& error) {
            throw error.Concerning(subject_, untouched_);
        }
        temporary_.reset();
        return SyncFolder(FolderOf(path_));
    case TSaveWay::WriteInto: return CopyIn();
    case TSaveWay::Stream:
        try {
            CloseTarget();
        } catch (const EInOutError& error) {
            throw error.Concerning(subject_, partial_);
        }
        return;
    case TSaveWay::StandardOutput: return;
    }
}

void TOutputFile::CopyIn()
{
    const int copy = temporary_->Descriptor();
    CutTarget();
    try {
        if (lseek(copy, 0, SEEK_SET) != 0)
            ThrowInOut(errno);
        TOutputBuffer output(target_);
        const std::unique_ptr<char[]> chunk(new char[kCopyChunk]);
        for (;;) {
            const ssize_t got = SystemCalls().read(copy, chunk.get(), kCopyChunk);
            if (got < 0 && errno == EINTR)
                continue;
            if (got < 0)
                ThrowInOut(errno);
            if (got == 0)
                break;
            output.Append(std::string_view(chunk.get(), static_cast<std::size_t>(got)));
        }
        output.Flush();
        if (SystemCalls().fsync(target_) != 0)
            ThrowInOut(errno);
        CloseTarget();
    } catch (const EInOutError& error) {
        throw error.Concerning(subject_, partial_);
    }
    temporary_.reset();
}

void TOutputFile::CutTarget()
{
    if (ftruncate(target_, 0) != 0)
        throw EInOutError::FromErrno(errno).Concerning(subject_, untouched_);
}

void TOutputFile::CloseTarget()
{
    if (!ownTarget_)
        return;
    ownTarget_ = false;
    if (SystemCalls().close(target_) != 0)
        ThrowInOut(errno);
}

bool TOutputFile::WritesStraightInto(const struct stat& input) const
{
    struct stat output {};
    return !temporary_ && fstat(target_, &output) == 0 && output.st_dev == input.st_dev
           && output.st_ino == input.st_ino;
}

}  // namespace quorbel
