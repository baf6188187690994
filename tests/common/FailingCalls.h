#pragma once

#include "files/SystemCalls.h"

#include <fcntl.h>

#include <cerrno>
#include <string>

// Makes one file-system call fail with one error number while it lives, the
// way a full, read-only or failing disk makes it fail.
class TFailingCalls {
public:
    enum class TCall { Open, Read, Write, Fsync, Close, Rename, Link };

    TFailingCalls(TCall call, int errorNumber)
    {
        errorNumber_ = errorNumber;
        quorbel::TSystemCalls& calls = quorbel::SystemCalls();
        switch (call) {
        case TCall::Open:
            calls.open = [](const char*, int, mode_t) { return Fail<int>(); };
            break;
        case TCall::Read:
            calls.read = [](int, void*, size_t) { return Fail<ssize_t>(); };
            break;
        case TCall::Write:
            calls.write = [](int, const void*, size_t) { return Fail<ssize_t>(); };
            break;
        case TCall::Fsync:
            calls.fsync = [](int) { return Fail<int>(); };
            break;
        case TCall::Close:
            calls.close = [](int fd) {
                quorbel::RealSystemCalls().close(fd);
                return Fail<int>();
            };
            break;
        case TCall::Rename:
            calls.rename = [](const char*, const char*) { return Fail<int>(); };
            break;
        case TCall::Link:
            calls.linkat = [](int, const char*, int, const char*, int) { return Fail<int>(); };
            break;
        }
    }
    ~TFailingCalls() { quorbel::SystemCalls() = quorbel::RealSystemCalls(); }
    TFailingCalls(const TFailingCalls&) = delete;
    TFailingCalls& operator=(const TFailingCalls&) = delete;

    // The message an error number gives, as the table of I/O errors has it.
    static std::string Message(int errorNumber)
    {
        switch (errorNumber) {
        case ENOSPC:
        case EDQUOT:
            return "Zu wenig Speicherplatz";
        case EACCES:
        case EISDIR:
        case EROFS:
            return "Dateizugriff verweigert";
        default:
            return "E/A-Fehler " + std::to_string(errorNumber);
        }
    }

    static std::string Name(TCall call)
    {
        static const char* const names[] = {"open", "read", "write", "fsync", "close", "rename", "link"};
        return names[static_cast<int>(call)];
    }

private:
    template <typename T>
    static T Fail()
    {
        errno = errorNumber_;
        return -1;
    }

    static inline int errorNumber_;
};

// Makes the file system refuse unnamed temporary files (O_TMPFILE) while it
// lives, as many do, so that a test reaches the named ones; other opens go
// to the open call that was in place, which may be failing.
class TNoUnnamedFiles {
public:
    TNoUnnamedFiles()
    {
        previous_ = quorbel::SystemCalls().open;
        quorbel::SystemCalls().open = [](const char* path, int flags, mode_t mode) {
            if ((flags & O_TMPFILE) == O_TMPFILE) {
                errno = EOPNOTSUPP;
                return -1;
            }
            return previous_(path, flags, mode);
        };
    }
    ~TNoUnnamedFiles() { quorbel::SystemCalls().open = previous_; }
    TNoUnnamedFiles(const TNoUnnamedFiles&) = delete;
    TNoUnnamedFiles& operator=(const TNoUnnamedFiles&) = delete;

private:
    static inline int (*previous_)(const char*, int, mode_t);
};
