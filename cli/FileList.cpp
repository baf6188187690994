#include "FileList.h"

#include "Errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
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

void ReadFileList(const std::string& list, char separator, std::vector<std::string>& names)
{
    const std::string bytes = ReadList(list);
    std::string_view rest = bytes;
    while (!rest.empty()) {
        const std::size_t end = std::min(rest.find(separator), rest.size());
        if (end > 0)
            names.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
}
