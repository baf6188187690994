#pragma once

#include <sys/types.h>

namespace quorbel {

// The file-system calls the reader and writer make, gathered in one place so
// that tests can make any of them fail the way a full or read-only disk does.
// Each returns -1 and sets errno on failure, like the call it stands for.
struct TSystemCalls {
    int (*open)(const char* path, int flags, mode_t mode);
    ssize_t (*read)(int fd, void* buffer, size_t size);
    ssize_t (*write)(int fd, const void* buffer, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*rename)(const char* from, const char* to);
    int (*linkat)(int fromFolder, const char* from, int toFolder, const char* to, int flags);
    int (*unlink)(const char* path);
};

// The calls in use; the real ones unless a test has replaced them.
TSystemCalls& SystemCalls();

// The real calls, for a test to restore or to wrap.
const TSystemCalls& RealSystemCalls();

}  // namespace quorbel
