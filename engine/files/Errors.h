#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

namespace quorbel {

// Every failure the user can meet travels as one of these; what() is the
// exact text the error box shows.
class EQuorbelError : public std::runtime_error {
public:
    explicit EQuorbelError(const std::string& message) : std::runtime_error(message), report_(message) {}

    // What quorbel-merge shows: what() together with the file it concerns,
    // where what() leaves that out, as a line on a terminal has room for it.
    const std::string& Report() const { return report_; }

protected:
    EQuorbelError(const std::string& message, std::string report)
        : std::runtime_error(message), report_(std::move(report))
    {
    }

private:
    std::string report_;
};

// A file could not be opened or read.
class EFOpenError : public EQuorbelError {
public:
    EFOpenError(const std::string& fileName, int errorNumber);
};

// A line or field was asked for that the list does not have; when it was
// asked of a file, the report names the file.
class EListError : public EQuorbelError {
public:
    explicit EListError(long long index, const std::string& fileName = {});
};

// Writing a file failed; carries the legacy I/O code the message is based on.
class EInOutError : public EQuorbelError {
public:
    explicit EInOutError(int code);
    static EInOutError FromErrno(int errorNumber);
    // The same failure with a report that begins with its subject (a file's
    // as FileSubject gives it, or "Standard output"), adds the system's
    // reason and, when not empty, what became of what was written.
    EInOutError Concerning(const std::string& subject, const std::string& outcome) const;
    int Code() const { return code_; }
    // The system's error number; 0 for a failure made from a legacy code.
    int ErrorNumber() const { return errorNumber_; }

private:
    EInOutError(int code, int errorNumber, const std::string& message, std::string report);
    int code_;
    int errorNumber_;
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

// Memory ran out while a file was being read, or written: "Memory ran out
// while reading file PATH".
class EOutOfMemory : public EQuorbelError {
public:
    explicit EOutOfMemory(const std::string& fileName);
    // While writing `fileName`, or standard output where that is empty.
    static EOutOfMemory Writing(const std::string& fileName);

private:
    explicit EOutOfMemory(const std::string& message, bool);
};

// A file whose byte-order mark says UTF-16 but that does not hold UTF-16
// from there on: an odd number of bytes, or half of a surrogate pair. Names
// the file and the line (from 1) where decoding failed.
class ENotUtf16 : public EQuorbelError {
public:
    ENotUtf16(const std::string& fileName, std::uint64_t line, const std::string& problem);
};

// A compressed file whose data does not decompress: cut short, a wrong
// checksum, bytes that are no compressed data, or bytes after its end.
// "File PATH: the gzip data is damaged (checksum)".
class EDamagedData : public EQuorbelError {
public:
    EDamagedData(const std::string& fileName, std::string_view compression, const std::string& problem);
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

// The user stopped a sort or another long look through the table. Not an
// error: nothing reports it.
class EWorkStopped : public std::exception {
public:
    const char* what() const noexcept override { return "work stopped"; }
};

// The user stopped a save. Raised bare where the writing stops; the save
// then raises it again concerning its file, the way a message box shows it:
// "File PATH: saving was stopped. " and what became of the file.
class EWriteStopped : public EQuorbelError {
public:
    EWriteStopped();
    EWriteStopped(const std::string& subject, const std::string& outcome);
};

// An input that is the very file the result goes into, so that reading it
// would read back what is written.
class EInputIsOutput : public EQuorbelError {
public:
    explicit EInputIsOutput(const std::string& fileName);
};

// How a report names a file: "File " and its absolute path.
std::string FileSubject(const std::string& fileName);

// A message about a file, as a report shows it: "File PATH: message".
std::string AboutFile(const std::string& fileName, const std::string& message);

// A message without trailing blanks, control characters and full stops.
std::string WithoutTrailingStops(std::string text);

// The system's text for an error number, so trimmed.
std::string SystemErrorText(int errorNumber);

}  // namespace quorbel
