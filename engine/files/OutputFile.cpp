#include "files/OutputFile.h"

#include "files/CompressedOutput.h"
#include "files/Errors.h"
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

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

// The names of a file's extended attributes, by its path or (with an empty
// path) its descriptor; none where its file system has none. Nothing when
// they cannot be read.
std::optional<std::vector<std::string>> AttributeNames(const std::string& path, int fd)
{
    std::string names;
    for (;;) {
        const ssize_t size = path.empty() ? flistxattr(fd, nullptr, 0) : llistxattr(path.c_str(), nullptr, 0);
        if (size < 0 && (errno == ENOTSUP || errno == ENOSYS))
            return std::vector<std::string>();
        if (size < 0)
            return std::nullopt;
        names.resize(static_cast<std::size_t>(size));
        const ssize_t got = path.empty() ? flistxattr(fd, names.data(), names.size())
                                         : llistxattr(path.c_str(), names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
    std::vector<std::string> list;
    for (std::size_t begin = 0; begin < names.size();) {
        const std::size_t end = names.find('\0', begin);
        list.push_back(names.substr(begin, end - begin));
        begin = end == std::string::npos ? names.size() : end + 1;
    }
    return list;
}

// The value of an extended attribute, by path or (with an empty path)
// descriptor; nothing when it cannot be read.
std::optional<std::string> AttributeValue(const std::string& path, int fd, const std::string& name)
{
    std::string value;
    for (;;) {
        const ssize_t size =
            path.empty() ? fgetxattr(fd, name.c_str(), nullptr, 0) : lgetxattr(path.c_str(), name.c_str(), nullptr, 0);
        if (size < 0)
            return std::nullopt;
        value.resize(static_cast<std::size_t>(size));
        const ssize_t got = path.empty() ? fgetxattr(fd, name.c_str(), value.data(), value.size())
                                         : lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return value;
        }
        if (errno != ERANGE)
            return std::nullopt;
    }
}

// What writing into a file would take from it: the kernel drops a file's
// capabilities when it is written.
bool LostByWriting(const std::string& attribute) { return attribute == "security.capability"; }

// The extended attributes of the file at `path`, ACLs included (an ACL is
// the attribute system.posix_acl_access), given to the new file, which
// loses those it has of its own (as from a folder's default ACL). False
// where one cannot be read, given or taken away.
bool TakeAttributes(const std::string& path, int fd)
{
    const auto existing = AttributeNames(path, -1);
    const auto own = AttributeNames("", fd);
    if (!existing || !own)
        return false;
    for (const std::string& name : *existing) {
        if (LostByWriting(name))
            continue;
        const auto value = AttributeValue(path, -1, name);
        if (!value)
            return false;
        // An attribute the new file has already, such as the security label
        // a new file gets, may be one the user could not set.
        if (AttributeValue("", fd, name) != value && fsetxattr(fd, name.c_str(), value->data(), value->size(), 0) != 0)
            return false;
    }
    for (const std::string& name : *own) {
        if (std::find(existing->begin(), existing->end(), name) == existing->end()
            && fremovexattr(fd, name.c_str()) != 0)
            return false;
    }
    return true;
}

// What `>` keeps of a file, given to the new one that replaces it: owner,
// group, extended attributes (ACLs included) and mode. The owner first:
// changing it clears the set-user-ID and set-group-ID bits that the mode
// then gives back, as it sets the ACL's mask. False when any of these
// cannot be given to the file.
bool TakeWhatIsKept(int fd, const std::string& path, const struct stat& existing)
{
    struct stat own {};
    if (fstat(fd, &own) != 0)
        return false;
    if ((own.st_uid != existing.st_uid || own.st_gid != existing.st_gid)
        && fchown(fd, existing.st_uid, existing.st_gid) != 0)
        return false;
    if (!TakeAttributes(path, fd))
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

// Where writes past the page cache must be aligned: their memory, their
// place in the file and their length. No disk asks for more.
constexpr std::size_t kDiskBlock = 4096;

// The bytes of one write to a file written to disk, and how many such
// chunks stand ready: one filling, the others written or waiting. Writes of
// 1 to 8 MiB differed by less than the measurements' noise; the three
// chunks are what writing to disk adds to the program's memory.
constexpr std::size_t kChunk = std::size_t{4} << 20;
constexpr std::size_t kChunks = 3;
// How much of such a file written through the page cache is written back
// at once.
constexpr std::uint64_t kWriteBackWindow = std::uint64_t{64} << 20;

}  // namespace

// Gathers the bytes in chunks of a few megabytes, aligned to disk blocks,
// and writes each from a thread of its own while the next one fills, so
// that waiting for the disk holds none of the cores that make the bytes.
//
// The chunks go past the page cache (O_DIRECT) where the file system
// allows it; elsewhere through it, and every kWriteBackWindow bytes the
// thread starts the write-back of what it wrote since, waits for that of
// the window before, and lets the pages of that window go. Either way the
// result never stands in memory: written through the page cache alone, a
// result of gigabytes takes gigabytes of pages, which must be found (in a
// virtual machine often fresh from its host, at a cost of its own), are
// written back all at once by the final sync, and stay behind it. The last
// bytes, less than a disk block, go through the page cache when the file
// is finished; if more come, that block is written again with them.
class TFileWriter {
public:
    explicit TFileWriter(int fd) : fd_(fd) {}

    ~TFileWriter()
    {
        if (!thread_.joinable())
            return;
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }

    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;

    // Takes `bytes` to write; raises the I/O error of a write that failed
    // so far.
    void Write(std::string_view bytes)
    {
        while (!bytes.empty()) {
            if (!filling_)
                filling_ = NewChunk();
            const std::size_t size = std::min(bytes.size(), kChunk - used_);
            std::memcpy(filling_ + used_, bytes.data(), size);
            used_ += size;
            bytes.remove_prefix(size);
            if (used_ == kChunk)
                Hand(kChunk);
        }
    }

    // Waits until every byte taken is in the file.
    void Finish()
    {
        const std::size_t tail = used_ % kDiskBlock;
        const std::size_t whole = used_ - tail;
        if (whole > 0) {
            char kept[kDiskBlock];
            std::memcpy(kept, filling_ + whole, tail);
            Hand(whole);
            std::memcpy(filling_, kept, tail);
            used_ = tail;
        }
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return queue_.empty() && !busy_; });
        if (error_ != 0)
            ThrowInOut(error_);
        lock.unlock();
        if (tail == rewrite_)
            return;
        Rewind();
        if (direct_)
            SetDirect(false);
        if (const int error = WriteOut(filling_, tail))
            ThrowInOut(error);
        rewrite_ = tail;
    }

private:
    struct TFree {
        void operator()(char* chunk) const { std::free(chunk); }
    };
    struct TQueued {
        char* chunk;
        std::size_t size;
    };

    char* NewChunk()
    {
        chunks_.emplace_back(static_cast<char*>(std::aligned_alloc(kDiskBlock, kChunk)));
        if (!chunks_.back())
            throw std::bad_alloc();
        return chunks_.back().get();
    }

    // Queues the first `size` bytes of the chunk being filled and goes on
    // with another, once one is free.
    void Hand(std::size_t size)
    {
        Rewind();
        if (!begun_)
            Start();
        if (!thread_.joinable()) {
            if (const int error = WriteOut(filling_, size))
                ThrowInOut(error);
            used_ = 0;
            return;
        }
        std::unique_lock lock(mutex_);
        queue_.push_back({filling_, size});
        changed_.notify_all();
        if (free_.empty() && chunks_.size() < kChunks) {
            lock.unlock();
            filling_ = NewChunk();
            lock.lock();
        } else {
            changed_.wait(lock, [&] { return !free_.empty(); });
            filling_ = free_.back();
            free_.pop_back();
        }
        used_ = 0;
        if (error_ != 0)
            ThrowInOut(error_);
    }

    // The block that the last Finish wrote through the page cache is
    // written again, from where it starts, with what follows. With the
    // thread idle.
    void Rewind()
    {
        if (rewrite_ == 0)
            return;
        if (lseek(fd_, -static_cast<off_t>(rewrite_), SEEK_CUR) < 0)
            ThrowInOut(errno);
        offset_ -= rewrite_;
        rewrite_ = 0;
        if (direct_)
            SetDirect(true);
    }

    // Past the page cache, from a thread, where each can be had.
    void Start()
    {
        begun_ = true;
        const off_t start = lseek(fd_, 0, SEEK_CUR);
        offset_ = started_ = dropped_ = start > 0 ? static_cast<std::uint64_t>(start) : 0;
        direct_ = offset_ % kDiskBlock == 0 && SetDirect(true);
        try {
            thread_ = std::thread([this] { WriteQueued(); });
        } catch (const std::system_error&) {
            // Written as they come, then.
        }
    }

    bool SetDirect(bool on)
    {
        const int flags = fcntl(fd_, F_GETFL);
        return flags >= 0 && fcntl(fd_, F_SETFL, on ? flags | O_DIRECT : flags & ~O_DIRECT) == 0;
    }

    void WriteQueued()
    {
        std::unique_lock lock(mutex_);
        for (;;) {
            changed_.wait(lock, [&] { return quit_ || !queue_.empty(); });
            if (quit_)
                return;
            const TQueued queued = queue_.front();
            queue_.pop_front();
            busy_ = true;
            const bool failed = error_ != 0;
            lock.unlock();
            const int error = failed ? 0 : WriteOut(queued.chunk, queued.size);
            lock.lock();
            if (error != 0 && error_ == 0)
                error_ = error;
            busy_ = false;
            free_.push_back(queued.chunk);
            changed_.notify_all();
        }
    }

    // The error number of a failed write, or 0.
    int WriteOut(const char* bytes, std::size_t size)
    {
        while (size > 0) {
            const ssize_t got = SystemCalls().write(fd_, bytes, size);
            if (got >= 0) {
                bytes += got;
                size -= static_cast<std::size_t>(got);
                offset_ += static_cast<std::uint64_t>(got);
                // What is left of a short write is no longer aligned.
                if (size > 0 && direct_)
                    direct_ = !SetDirect(false);
            } else if (errno == EINVAL && direct_) {
                // Refused past the page cache: the rest goes through it.
                direct_ = false;
                if (!SetDirect(false))
                    return EINVAL;
            } else if (errno != EINTR) {
                return errno;
            }
        }
        return direct_ ? 0 : WriteBehind();
    }

    // Through the page cache: every window, starts the write-back of the
    // one written, waits for that of the one before and lets its pages go.
    // A write-back that fails says so to this call only, not to the final
    // sync, so its error is the write's. The error number, or 0.
    int WriteBehind()
    {
        if (!writeBehind_ || offset_ - started_ < kWriteBackWindow)
            return 0;
        if (const int error = SyncRange(started_, offset_, SYNC_FILE_RANGE_WRITE))
            return error;
        if (writeBehind_ && started_ > dropped_) {
            constexpr unsigned kWait = SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
            if (const int error = SyncRange(dropped_, started_, kWait))
                return error;
            posix_fadvise(fd_, static_cast<off_t>(dropped_), static_cast<off_t>(started_ - dropped_),
                          POSIX_FADV_DONTNEED);
            dropped_ = started_;
        }
        started_ = offset_;
        return 0;
    }

    // A file system that has no such call writes back as it would.
    int SyncRange(std::uint64_t begin, std::uint64_t end, unsigned flags)
    {
        if (sync_file_range(fd_, static_cast<off_t>(begin), static_cast<off_t>(end - begin), flags) == 0)
            return 0;
        if (errno != EINVAL && errno != ESPIPE && errno != ENOSYS && errno != EOPNOTSUPP)
            return errno;
        writeBehind_ = false;
        return 0;
    }

    const int fd_;
    std::vector<std::unique_ptr<char, TFree>> chunks_;
    char* filling_ = nullptr;
    std::size_t used_ = 0;
    bool begun_ = false;
    // What the last Finish wrote through the page cache of the last block.
    std::size_t rewrite_ = 0;

    // The thread's while it writes; the caller's while it is idle.
    bool direct_ = false;
    bool writeBehind_ = true;
    std::uint64_t offset_ = 0;   // where the next write goes
    std::uint64_t started_ = 0;  // the end of what is being written back
    std::uint64_t dropped_ = 0;  // the end of what is written back and let go

    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<TQueued> queue_;
    std::vector<char*> free_;
    bool busy_ = false;
    bool quit_ = false;
    int error_ = 0;
};

TOutputBuffer::~TOutputBuffer() = default;
TOutputBuffer::TOutputBuffer(TOutputBuffer&&) noexcept = default;
TOutputBuffer& TOutputBuffer::operator=(TOutputBuffer&&) noexcept = default;

void TOutputBuffer::WriteToDisk() { file_ = std::make_unique<TFileWriter>(fd_); }

void TOutputBuffer::Finish()
{
    Flush();
    if (file_)
        file_->Finish();
}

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
    if (file_) {
        file_->Write(bytes);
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
    : subject_(FileSubject(name)), stopRequested_(std::move(stopRequested)), compression_(CompressionForName(name))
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
        if (!target.existing || TakeWhatIsKept(temporary_->Descriptor(), path_, *target.existing))
            return;
        // Replacing would take the file from its owner, or lose its
        // attributes; writing into it keeps both.
        temporary_.reset();
        way_ = TSaveWay::WriteInto;
        return OpenToWriteInto();
    case TSaveWay::WriteInto:
        return OpenToWriteInto();
    case TSaveWay::Stream:
        OpenStream(target);
        cutBeforeWriting_ = true;
        return;
    case TSaveWay::StandardOutput:
        return;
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
    if (way_ == TSaveWay::Replace)
        output.WriteToDisk();
    try {
        if (compression_ == TCompression::kNone)
            produce(output);
        else
            WriteCompressed(compression_, output, produce);
        output.Finish();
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
    case TSaveWay::WriteInto:
        return CopyIn();
    case TSaveWay::Stream:
        try {
            CloseTarget();
        } catch (const EInOutError& error) {
            throw error.Concerning(subject_, partial_);
        }
        return;
    case TSaveWay::StandardOutput:
        return;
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
        output.WriteToDisk();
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
        output.Finish();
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
