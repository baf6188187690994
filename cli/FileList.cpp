#include "FileList.h"

#include "files/Errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <string_view>

namespace {

std::string ReadAll(int fd, const std::string& name)
{
    std::string bytes;
    char chunk[65536];
    for (;;) {
        const ssize_t got = read(fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw quorbel::EFOpenError(name, errno);
        if (got == 0)
            return bytes;
        bytes.append(chunk, static_cast<std::size_t>(got));
    }
}

std::string ReadList(const std::string& list)
{
    if (list == "-")
        return ReadAll(STDIN_FILENO, "/dev/stdin");
    const int fd = open(list.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        throw quorbel::EFOpenError(list, errno);
    try {
        std::string bytes = ReadAll(fd, list);
        close(fd);
        return bytes;
    } catch (...) {
        close(fd);
        throw;
    }
}

}  // namespace

namespace {

// What messages call the list.
std::string ListName(const std::string& list) { return list == "-" ? "/dev/stdin" : list; }

// A list of lines cannot hold a NUL, which no file name holds: it is a list
// of names that each end in NUL, as `find -print0` writes it. Read as lines,
// it would be one name, cut at its first NUL by the system.
void RefuseNulInLines(const std::string& list, std::string_view bytes)
{
    if (bytes.find('\0') != std::string_view::npos)
        throw quorbel::EQuorbelError(quorbel::AboutFile(
            ListName(list), "the list holds a NUL byte, so its names end in NUL, not in line ends: read it with -0"));
}

void SplitList(std::string_view rest, char separator, std::vector<std::string>& names)
{
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(separator), rest.size());
        std::string_view name = rest.substr(0, end);
        // A list with CR LF line ends, as Windows writes it.
        if (separator == '\n' && end < rest.size() && name.ends_with('\r'))
            name.remove_suffix(1);
        if (!name.empty())
            names.emplace_back(name);
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}

}  // namespace

void ReadFileList(const std::string& list, char separator, std::vector<std::string>& names)
{
    try {
        const std::string bytes = ReadList(list);
        if (separator == '\n')
            RefuseNulInLines(list, bytes);
        SplitList(bytes, separator, names);
    } catch (const std::bad_alloc&) {
        throw quorbel::EOutOfMemory(ListName(list));
    }
}
