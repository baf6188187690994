#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace quorbel {

// Every failure the user can meet travels as one of these; what() is the
// exact text the error box and quorbel-merge show.
class EQuorbelError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A file could not be opened or read.
class EFOpenError : public EQuorbelError {
public:
    EFOpenError(const std::string& fileName, int errorNumber);
};

// A line or field was asked for that the list does not have.
class EListError : public EQuorbelError {
public:
    explicit EListError(long long index);
};

// Writing a file failed; carries the legacy I/O code the message is based on.
class EInOutError : public EQuorbelError {
public:
    explicit EInOutError(int code);
    static EInOutError FromErrno(int errorNumber);
    int Code() const { return code_; }

private:
    EInOutError(int code, const std::string& message);
    int code_;
};

// A refused change of the table's fixed heading counts.
class EInvalidGridOperation : public EQuorbelError {
public:
    using EQuorbelError::EQuorbelError;
};

// A load whose titles would grow beyond what any table can sensibly hold.
class ETitlesTooLong : public EQuorbelError {
public:
    explicit ETitlesTooLong(const std::string& fileName);
};

// A file that no longer held what an earlier reading of it found.
class EFileChanged : public EQuorbelError {
public:
    explicit EFileChanged(const std::string& fileName);
};

// Memory ran out while a file was being read.
class EOutOfMemory : public EQuorbelError {
public:
    explicit EOutOfMemory(const std::string& fileName);
};

// A load refused before it began: the files need more memory than is free.
class ENotEnoughMemory : public EQuorbelError {
public:
    ENotEnoughMemory(std::uint64_t needed, std::uint64_t available);
};

// The user stopped a load. Not an error: nothing reports it.
class ELoadStopped : public std::exception {
public:
    const char* what() const noexcept override { return "load stopped"; }
};

// A message without trailing blanks, control characters and full stops.
std::string WithoutTrailingStops(std::string text);

// The system's text for an error number, so trimmed.
std::string SystemErrorText(int errorNumber);

}  // namespace quorbel
