#pragma once

#include "files/Compression.h"
#include "files/InputFile.h"
#include "files/SaveTarget.h"
#include "files/TemporaryFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace quorbel {

// Asked, from the thread that writes, whether another thread wants the
// writing to stop; true stops it with EWriteStopped.
using TStopRequested = std::function<bool()>;

// Writes a result into a regular file that is synced once complete (see
// TOutputFile), keeping the bytes on their way to the disk few; defined with
// TOutputBuffer.
class TFileWriter;

// Bytes on their way to a file descriptor, written in large pieces, or handed
// in such pieces to a sink that writes them. A failed write raises the I/O
// error for its error number.
//
// A descriptor that does not block (O_NONBLOCK) is waited on while it has
// no room; with a stop check the wait is in spells of 100 ms, each followed
// by the check, so that a reader that takes nothing holds the writing only
// until a stop is asked for.
class TOutputBuffer {
public:
    explicit TOutputBuffer(int fd, TStopRequested stopRequested = {});
    using TSink = std::function<void(std::string_view bytes)>;
    explicit TOutputBuffer(TSink sink);
    ~TOutputBuffer();
    TOutputBuffer(TOutputBuffer&&) noexcept;
    TOutputBuffer& operator=(TOutputBuffer&&) noexcept;
    // Called once per cell, so the common case stays a copy into the buffer.
    void Append(std::string_view bytes)
    {
        if (bytes.size() > kCapacity - used_)
            return AppendLarge(bytes);
        // An empty cell may be a view of nothing, which memcpy must not see.
        if (bytes.empty())
            return;
        std::memcpy(pending_.get() + used_, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    // Room for `size` bytes at once, for a caller that writes them itself and
    // then says where it stopped; nothing when `size` exceeds the buffer.
    char* Reserve(std::size_t size)
    {
        if (size > kCapacity)
            return nullptr;
        if (size > kCapacity - used_)
            Flush();
        return pending_.get() + used_;
    }
    // The free room, for a caller that fills as much of it as it can.
    char* FreeBegin() const { return pending_.get() + used_; }
    char* FreeEnd() const { return pending_.get() + kCapacity; }
    bool Empty() const { return used_ == 0; }
    void Commit(const char* end) { used_ = static_cast<std::size_t>(end - pending_.get()); }
    void Append(char byte)
    {
        if (used_ == kCapacity)
            Flush();
        pending_[used_++] = byte;
    }
    // Hands the buffer on; in a file written to disk (WriteToDisk), bytes
    // may wait for Finish in chunks of a few megabytes.
    void Flush();
    // Flushes, then writes `bytes` from where they stand.
    void WriteThrough(std::string_view bytes);
    // The bytes not yet written, for a caller that writes them elsewhere and
    // then clears them.
    std::string_view Pending() const { return {pending_.get(), used_}; }
    void Clear() { used_ = 0; }
    // The bytes written, or handed to the sink, so far.
    std::uint64_t Written() const { return written_; }

    // For a regular file that is synced to disk once complete, and read by
    // no one before: its bytes go to the disk as they come, in large writes
    // past the page cache (O_DIRECT) from a thread of their own, or where the
    // file system does not allow that, through the page cache with the
    // write-back started behind the writer and the written pages let go. So
    // the final sync has little left to do, and the result never fills
    // memory with pages to be written. Call before anything is written.
    void WriteToDisk();
    // Flushes, and waits until every byte is in the file.
    void Finish();

private:
    static constexpr std::size_t kCapacity = std::size_t{1} << 20;
    void AppendLarge(std::string_view bytes);
    void WriteAll(std::string_view bytes);
    void WaitForRoom();

    int fd_ = -1;
    TStopRequested stopRequested_;
    TSink sink_;
    std::unique_ptr<TFileWriter> file_;
    std::unique_ptr<char[]> pending_;
    std::size_t used_ = 0;
    std::uint64_t written_ = 0;
};

// Where a result goes, and how it gets there without destroying what the
// name stood for (see TSaveWay): a file that can be replaced is, by a
// complete new file with its owner, group, mode and extended attributes
// (ACLs among them), written to disk as it comes and synced before it takes
// the name; a file that cannot be replaced is written into, but only once
// the whole result stands in a temporary copy, where one can be made; a
// device, FIFO or standard output takes the bytes as they come. Until the
// result is complete, whatever fails, a replaced file stays as it was and
// no temporary file remains.
//
// With a stop check, for a save that another thread may stop, nothing waits
// beyond the next look at it: not the opening of a FIFO that no process
// reads (which otherwise waits for a reader, as the shell's `>` does), nor
// a write that a FIFO, pipe or device does not take. A stop raises
// EWriteStopped, whose report says what became of the file, as a failure's
// does. Standard output, which is not the program's own to change, is
// written as it is, so its writes may still wait.
class TOutputFile {
public:
    struct TStandardOutput {};

    // Refuses, with the I/O error, a name the shell would not write to.
    explicit TOutputFile(const std::string& name, TStopRequested stopRequested = {});
    explicit TOutputFile(TStandardOutput);
    ~TOutputFile();
    TOutputFile(const TOutputFile&) = delete;
    TOutputFile& operator=(const TOutputFile&) = delete;

    // Writes what `produce` gives, compressed where the name says so (see
    // CompressionForName), and completes the file. A failed write
    // raises the I/O error, whose report names the file and says what
    // became of it; so does a stop, or EWriteStopped raised by `produce`.
    void Write(const std::function<void(TOutputBuffer&)>& produce);

    // Whether what is written goes at once into the file `input` describes,
    // so that reading that file meanwhile would read back the result.
    bool WritesStraightInto(const struct stat& input) const;

private:
    void Open(const TSaveTarget& target);
    void OpenTarget(int flags);
    void OpenStream(const TSaveTarget& target);
    void OpenFifo();
    void OpenToWriteInto();
    void Complete();
    void CopyIn();
    void CutTarget();
    void CloseTarget();
    void DropTarget();
    std::string StoppedOutcome(std::uint64_t written) const;

    std::string subject_;
    TStopRequested stopRequested_;
    // By the name: standard output is written as text.
    TCompression compression_ = TCompression::kNone;
    TSaveWay way_ = TSaveWay::StandardOutput;
    std::string path_;
    // The new file, or the copy that goes into the target once complete.
    std::optional<TTemporaryFile> temporary_;
    int target_ = STDOUT_FILENO;
    bool ownTarget_ = false;
    bool cutBeforeWriting_ = false;
    // What a report says of the target when writing failed before it was
    // touched, and after: nothing for a device, FIFO or terminal.
    std::string untouched_;
    std::string partial_;
};

}  // namespace quorbel
