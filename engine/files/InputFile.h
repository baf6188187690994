#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace quorbel {

// Bytes past the end of what a buffer of file content holds that may still be
// read: copying cells sixteen bytes at a time relies on them.
constexpr std::size_t kReadPadding = 16;

// Bytes past the end of the input that the line copy may read, as it moves
// whole blocks of 64 bytes; the first of them must not be LF.
constexpr std::size_t kCopyInSlack = 64;

// What the system tells of a file that a change of its content alters: which
// file it is, its size and the time of its last change.
struct TFileState {
    dev_t device;
    ino_t inode;
    off_t size;
    timespec modified;

    explicit TFileState(const struct stat& status);
    bool operator==(const TFileState& other) const;
};

// The state of the file a name stands for now; nothing when there is none.
std::optional<TFileState> StateOfName(const std::string& fileName);

// A regular file open for reading. Anything else (a folder, a FIFO, a
// device) is refused when opened, so reading can neither hang nor go on
// without end; failures carry the file's name and the system's reason.
class TInputFile {
public:
    explicit TInputFile(const std::string& fileName);
    // Opens `path`, but names `shownName` in its messages: for a copy that
    // stands for the file the user named.
    TInputFile(const std::string& path, const std::string& shownName);
    ~TInputFile();
    TInputFile(const TInputFile&) = delete;
    TInputFile& operator=(const TInputFile&) = delete;

    // The size when opened; the file may grow or shrink while it is read.
    std::size_t Size() const { return static_cast<std::size_t>(state_.size); }
    // The file's state when opened, and now.
    const TFileState& State() const { return state_; }
    TFileState StateNow() const;
    // Goes to byte `offset`, for ReadSome to go on from.
    void SeekTo(std::uint64_t offset);
    // Reads up to size bytes; 0 at the end of the file.
    std::size_t ReadSome(char* buffer, std::size_t size);
    const std::string& Name() const { return name_; }

private:
    // Takes `status` by value for the opening to fill in before state_ is made of it.
    TInputFile(const std::string& path, const std::string& shownName, struct stat status);

    std::string name_;
    int fd_;
    TFileState state_;
};

}  // namespace quorbel
