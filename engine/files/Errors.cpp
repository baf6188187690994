/*
 * Builds the texts of the program's errors. Paths are shown absolute and normalised. The legacy
 * I/O errors keep their numeric codes and German messages. An EInOutError can also carry a fuller
 * report beside its message, which Concerning builds from the system's own words for the error
 * number. MemoryText writes the sizes shown in memory errors.
 */
#include "files/Errors.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>

namespace quorbel {

namespace {

std::string AbsolutePath(const std::string& fileName)
{
    std::error_code ignored;
    const auto absolute = std::filesystem::absolute(fileName, ignored);
    // If the path cannot be made absolute, the result is empty and the name is shown as given.
    return absolute.empty() ? fileName : absolute.lexically_normal().string();
}

std::string ListMessage(long long index)
{
    return "Listenindex überschreitet das Maximum (" + std::to_string(index) + ")";
}

std::string InOutMessage(int code)
{
    // Codes outside this list get the generic text with their number, so code 7 gives "E/A-Fehler
    // 7".
    switch (code) {
    case 2:
        return "Datei nicht gefunden";
    case 3:
        return "Ungültiger Dateiname";
    case 4:
        return "Zu viele geöffnete Dateien";
    case 5:
        return "Dateizugriff verweigert";
    case 100:
        return "Versuch hinter dem Dateiende zu lesen";
    case 101:
        return "Zu wenig Speicherplatz";
    case 106:
        return "Ungültige numerische Eingabe";
    default:
        return "E/A-Fehler " + std::to_string(code);
    }
}

// The legacy I/O code for a Linux error number, if it has one.
std::optional<int> InOutCodeOf(int errorNumber)
{
    // Several error numbers share one code: EACCES, EPERM, EISDIR and EROFS all give 5.
    switch (errorNumber) {
    case ENOENT:
        return 2;
    case ENOTDIR:
    case ENAMETOOLONG:
        return 3;
    case EMFILE:
    case ENFILE:
        return 4;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
        return 5;
    case ENOSPC:
    case EDQUOT:
        return 101;
    default:
        return std::nullopt;
    }
}

// Megabytes below ten gigabytes, so that small amounts do not all read "0.0 GB".
std::string MemoryText(std::uint64_t bytes)
{
    // Rounded to the nearest megabyte: 1,499,999 bytes give "1 MB" and 1,500,000 give "2 MB".
    // 9,999,999,999 bytes give "10000 MB", while 10,000,000,000 give "10.0 GB".
    char text[32];
    if (bytes < 10'000'000'000)
        std::snprintf(text, sizeof text, "%llu MB", static_cast<unsigned long long>((bytes + 500'000) / 1'000'000));
    else
        std::snprintf(text, sizeof text, "%.1f GB", static_cast<double>(bytes) / 1e9);
    return text;
}

}  // namespace

std::string FileSubject(const std::string& fileName) { return "File " + AbsolutePath(fileName); }

std::string AboutFile(const std::string& fileName, const std::string& message)
{
    return FileSubject(fileName) + ": " + message;
}

std::string WithoutTrailingStops(std::string text)
{
    // Strips spaces, control characters and full stops from the end. Bytes above 127 stay, so a
    // UTF-8 letter is never cut: "denied. " becomes "denied".
    while (!text.empty()) {
        const unsigned char last = text.back();
        if (last > ' ' && last != '.')
            break;
        text.pop_back();
    }
    return text;
}

std::string SystemErrorText(int errorNumber) { return WithoutTrailingStops(std::strerror(errorNumber)); }

// The legacy sentence ends in its own full stop, and the system's text follows without one.
EFOpenError::EFOpenError(const std::string& fileName, int errorNumber)
    : EQuorbelError("Datei " + AbsolutePath(fileName) + " kann nicht geöffnet werden. " + SystemErrorText(errorNumber))
{
}

// The message never names the file; the report does whenever a name is given.
EListError::EListError(long long index, const std::string& fileName)
    : EQuorbelError(ListMessage(index), fileName.empty() ? ListMessage(index) : AboutFile(fileName, ListMessage(index)))
{
}

EInOutError::EInOutError(int code, int errorNumber, const std::string& message, std::string report)
    : EQuorbelError(message, std::move(report)), code_(code), errorNumber_(errorNumber)
{
}

EInOutError::EInOutError(int code) : EInOutError(code, 0, InOutMessage(code), InOutMessage(code)) {}

// Numbers without a legacy meaning are shown as they are, even where they
// collide with a legacy code (EIO is 5, which is not "access denied").
EInOutError EInOutError::FromErrno(int errorNumber)
{
    const auto code = InOutCodeOf(errorNumber);
    // A number with no legacy code, such as EIO, is kept both as the code and in the generic text.
    const std::string message = code ? InOutMessage(*code) : "E/A-Fehler " + std::to_string(errorNumber);
    return EInOutError(code.value_or(errorNumber), errorNumber, message, message);
}

// The legacy message alone cannot tell a full disk from a full quota, nor
// why access was denied; the report adds the system's own words.
EInOutError EInOutError::Concerning(const std::string& subject, const std::string& outcome) const
{
    // The report is the subject, this error's message, the system's text when an error number is
    // known, then the outcome. The message itself stays unchanged.
    std::string report = subject + ": " + what();
    if (errorNumber_ != 0)
        report += " (" + SystemErrorText(errorNumber_) + ")";
    if (!outcome.empty())
        report += ". " + outcome;
    return EInOutError(code_, errorNumber_, what(), report);
}

ETitlesTooLong::ETitlesTooLong(const std::string& fileName)
    : EQuorbelError("File " + AbsolutePath(fileName)
                    + " repeats one column title so often that the marked copies would exceed 64 MB of titles")
{
}

EFileChanged::EFileChanged(const std::string& fileName)
    : EQuorbelError("File " + AbsolutePath(fileName) + " changed while it was read")
{
}

EWriteStopped::EWriteStopped() : EQuorbelError("Saving was stopped") {}

EWriteStopped::EWriteStopped(const std::string& subject, const std::string& outcome)
    : EQuorbelError(subject + ": saving was stopped. " + outcome)
{
}

EInputIsOutput::EInputIsOutput(const std::string& fileName)
    : EQuorbelError(AboutFile(fileName, "input file is output file"))
{
}

EOutOfMemory::EOutOfMemory(const std::string& fileName)
    : EQuorbelError("Memory ran out while reading file " + AbsolutePath(fileName))
{
}

// The bool only sets this overload apart from the one that takes a file name and builds its
// message around it.
EOutOfMemory::EOutOfMemory(const std::string& message, bool) : EQuorbelError(message) {}

EOutOfMemory EOutOfMemory::Writing(const std::string& fileName)
{
    // An empty name stands for standard output.
    return EOutOfMemory("Memory ran out while writing "
                            + (fileName.empty() ? std::string("standard output") : "file " + AbsolutePath(fileName)),
                        true);
}

ENotUtf16::ENotUtf16(const std::string& fileName, std::uint64_t line, const std::string& problem)
    : EQuorbelError(AboutFile(fileName,
                              "line " + std::to_string(line)
                                  + " is not UTF-16, which the byte-order mark at its start promises: " + problem))
{
}

// For example, "File /data/a.bz2: the bzip2 data is damaged (header)".
EDamagedData::EDamagedData(const std::string& fileName, std::string_view compression, const std::string& problem)
    : EQuorbelError(AboutFile(fileName, "the " + std::string(compression) + " data is damaged (" + problem + ")"))
{
}

// Both sizes go through MemoryText, so each one reads in MB below 10 GB.
ENotEnoughMemory::ENotEnoughMemory(std::uint64_t needed, std::uint64_t available)
    : EQuorbelError("Loading these files needs about " + MemoryText(needed) + " of memory, but only "
                    + MemoryText(available) + " is available")
{
}

}  // namespace quorbel
