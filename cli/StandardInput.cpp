/*
 * Makes standard input readable more than once: all of it is copied, one chunk at a time, into an
 * unnamed file in the temporary folder, and that file is then placed on descriptor 0 with dup2.
 * System failures become EQuorbelError messages that start with "Standard input: " and end in the
 * system's error text. Memory that runs out becomes EOutOfMemory naming kKeptStandardInput.
 */
#include "StandardInput.h"

#include "files/Errors.h"
#include "files/TemporaryFile.h"

#include <unistd.h>

#include <cerrno>
#include <memory>
#include <new>
#include <string>

namespace {

// A 1 MiB buffer, taken from the heap once per copy rather than from the stack.
constexpr std::size_t kChunk = std::size_t{1} << 20;

[[noreturn]] void Refuse(const std::string& problem, int errorNumber)
{
    throw quorbel::EQuorbelError("Standard input: " + problem + " (" + quorbel::SystemErrorText(errorNumber) + ")");
}

void WriteAll(int fd, const char* bytes, std::size_t size, const std::string& folder)
{
    // write may take fewer bytes than asked, so the loop goes on from where it stopped; EINTR is
    // retried.
    while (size > 0) {
        const ssize_t written = write(fd, bytes, size);
        if (written < 0 && errno == EINTR)
            continue;
        if (written < 0)
            Refuse("no copy can be kept in " + folder, errno);
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
}

void CopyStandardInputInto(int fd, const std::string& folder)
{
    // unique_ptr frees the buffer when a read or write throws.
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    for (;;) {
        const ssize_t got = read(STDIN_FILENO, chunk.get(), kChunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            Refuse("cannot be read", errno);
        if (got == 0)
            return;
        WriteAll(fd, chunk.get(), static_cast<std::size_t>(got), folder);
    }
}

}  // namespace

void KeepStandardInput()
{
    const std::string folder = quorbel::TemporaryFolder();
    const int copy = quorbel::UnnamedFile(folder);
    if (copy < 0)
        Refuse("no copy can be kept in " + folder, errno);
    try {
        CopyStandardInputInto(copy, folder);
    } catch (const std::bad_alloc&) {
        close(copy);
        throw quorbel::EOutOfMemory(kKeptStandardInput);
    } catch (...) {
        close(copy);
        throw;
    }
    const bool placed = dup2(copy, STDIN_FILENO) >= 0;
    // errno is saved before close, which may change it.
    const int dupError = errno;
    // Descriptor 0 still refers to the file after its first descriptor is closed.
    close(copy);
    if (!placed)
        Refuse("no copy can be kept in " + folder, dupError);
}
