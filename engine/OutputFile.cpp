#include "OutputFile.h"

#include "Errors.h"
#include "SystemCalls.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace quorbel {

namespace {

// A pipe takes this much before a write waits for its reader, so that the
// two meet once a buffer, not every 64 KiB as the kernel's pipes would have.
constexpr int kPipeSize = 1 << 20;

// How long a write that may be stopped waits for room before it looks at
// the stop check again.
constexpr int kRoomWaitMilliseconds = 100;

// The sleeps between tries to open a FIFO that no process reads yet: short
// at first, for a reader that is about to come, then long enough to cost
// nothing while the user decides.
constexpr std::chrono::milliseconds kFirstFifoPause{1};
constexpr std::chrono::milliseconds kLongestFifoPause{50};

[[noreturn]] void ThrowInOut(int errorNumber) { throw EInOutError::FromErrno(errorNumber); }

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;

const char kUnchanged[] = "It is unchanged";
const char kNotCreated[] = "It was not created";
const char kPartial[] = "It now holds only part of the result";

// 1234567 as "1,234,567", a count read at a glance.
std::string Grouped(std::uint64_t number)
{
    std::string digits = std::to_string(number);
    for (std::size_t end = digits.size(); end > 3; end -= 3)
        digits.insert(end - 3, 1, ',');
    return digits;
}

std::string FirstBytes(std::uint64_t count)
{
    return count == 1 ? "the first byte" : "the first " + Grouped(count) + " bytes";
}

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
TOutputBuffer::TOutputBuffer(int fd, TStopRequested stopRequested)
    : fd_(fd), stopRequested_(std::move(stopRequested)), pending_(new char[kCapacity + kReadPadding])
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
    if (sink_) {
        sink_(bytes);
        written_ += bytes.size();
        return;
    }
    while (!bytes.empty()) {
        const ssize_t got = SystemCalls().write(fd_, bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.remove_prefix(static_cast<std::size_t>(got));
            written_ += static_cast<std::uint64_t>(got);
        } else if (errno == EAGAIN) {
            WaitForRoom();
        } else if (errno != EINTR) {
            ThrowInOut(errno);
        }
    }
}

// Without a stop check the wait is as long as a blocking write's would be.
// A reader that went away ends the wait at once, and the next write then
// fails with EPIPE.
void TOutputBuffer::WaitForRoom()
{
    if (stopRequested_ && stopRequested_())
        throw EWriteStopped();
    pollfd room{fd_, POLLOUT, 0};
    poll(&room, 1, stopRequested_ ? kRoomWaitMilliseconds : -1);
}

TOutputFile::TOutputFile(const std::string& name, TStopRequested stopRequested)
    : subject_(FileSubject(name)), stopRequested_(std::move(stopRequested))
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
        OpenStream(target);
        cutBeforeWriting_ = true;
        return;
    case TSaveWay::StandardOutput: return;
    }
}

// With a stop check a stream is opened, and kept, not blocking, so that
// neither opening it nor writing to it waits past the next look at the check.
void TOutputFile::OpenStream(const TSaveTarget& target)
{
    if (!stopRequested_)
        return OpenTarget(O_WRONLY | O_CREAT);
    if (target.existing && S_ISFIFO(target.existing->st_mode))
        return OpenFifo();
    OpenTarget(O_WRONLY | O_CREAT);
    fcntl(target_, F_SETFL, fcntl(target_, F_GETFL) | O_NONBLOCK);
}

// Opened without blocking, a FIFO that no process has open to read refuses
// with ENXIO; it is tried again until a reader comes or a stop is asked for.
void TOutputFile::OpenFifo()
{
    std::chrono::milliseconds pause = kFirstFifoPause;
    while ((target_ = SystemCalls().open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC, 0)) < 0) {
        if (errno != ENXIO && errno != EINTR)
            ThrowInOut(errno);
        if (stopRequested_())
            throw EWriteStopped(subject_, StoppedOutcome(0));
        std::this_thread::sleep_for(pause);
        pause = std::min(2 * pause, kLongestFifoPause);
    }
    ownTarget_ = true;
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
    TOutputBuffer output(temporary_ ? temporary_->Descriptor() : target_, stopRequested_);
    try {
        produce(output);
        output.Flush();
    } catch (const EInOutError& error) {
        throw error.Concerning(subject_, temporary_ ? untouched_ : partial_);
    } catch (const EWriteStopped&) {
        throw EWriteStopped(subject_, StoppedOutcome(output.Written()));
    }
    Complete();
}

// A copy not yet put in leaves the file as it was. Otherwise a regular file
// that was cut holds what was written, and anything else (a FIFO, a device,
// standard output) was sent it.
std::string TOutputFile::StoppedOutcome(std::uint64_t written) const
{
    if (temporary_)
        return untouched_;
    if (cutBeforeWriting_ && !partial_.empty())
        return written == 0 ? "It is now empty" : "It now holds only " + FirstBytes(written) + " of the result";
    return written == 0 ? "Nothing was sent to it" : "It was sent only " + FirstBytes(written) + " of the result";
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
