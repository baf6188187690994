#pragma once

#include "files/SignalCleanup.h"

#include <sys/types.h>

#include <functional>
#include <optional>
#include <string>

namespace quorbel {

// A new, empty file in a folder, open for reading and writing, for a result
// on its way. Where the file system allows it the file has no name
// (O_TMPFILE) until it is complete, so nothing stays behind however the
// program ends; elsewhere it has a short hidden name, removed on failure and
// on the signals that end a program. A short name leaves room for any name
// the folder takes.
class TTemporaryFile {
public:
    TTemporaryFile(const std::string& folder, mode_t mode);
    ~TTemporaryFile();
    TTemporaryFile(const TTemporaryFile&) = delete;
    TTemporaryFile& operator=(const TTemporaryFile&) = delete;

    int Descriptor() const { return fd_; }
    // Flushes the file to disk, closes it and gives it the name `target`,
    // replacing whatever had that name. Raises the I/O error on failure,
    // with the target as it was and the temporary file gone.
    void Replace(const std::string& target);

private:
    bool LinkAs(const std::string& name);
    void TakeShortName(const std::function<bool(const std::string&)>& take);
    void Close();

    std::string folder_;
    int fd_ = -1;
    std::string name_;  // empty while the file has no name
    std::optional<TRemovedOnSignal> removal_;
};

// The folder for temporary files: $TMPDIR, or /tmp where that is not set.
std::string TemporaryFolder();

// A new file in `folder`, open for reading and writing, that no name leads
// to, so that it vanishes with its last descriptor however the program ends.
// Returns the descriptor, or -1 with errno set.
int UnnamedFile(const std::string& folder);

}  // namespace quorbel
