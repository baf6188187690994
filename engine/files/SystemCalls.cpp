/*
 * Holds one process-wide table of file-system calls, copied from the real ones, which tests may
 * overwrite and restore.
 */
#include "files/SystemCalls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

namespace quorbel {

namespace {

// Gives open the table's fixed three-argument form.
int OpenFile(const char* path, int flags, mode_t mode) { return ::open(path, flags, mode); }

const TSystemCalls kRealCalls{&OpenFile, &::read, &::write, &::fsync, &::close, &std::rename, &::linkat, &::unlink};

}  // namespace

TSystemCalls& SystemCalls()
{
    static TSystemCalls calls = kRealCalls;
    return calls;
}

const TSystemCalls& RealSystemCalls() { return kRealCalls; }

}  // namespace quorbel
