// line_scan: the floor that bench/run.sh measures quorbel-merge against:
// reads the files once, in pieces of 128 KiB as cat does, and looks at every
// byte for a line end with memchr, once per line. Prints the line count.
//
// usage: line_scan FILE...
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

int main(int argc, char** argv)
{
    static char buffer[128 << 10];
    unsigned long long lines = 0;
    for (int i = 1; i < argc; ++i) {
        const int fd = open(argv[i], O_RDONLY);
        if (fd < 0) {
            std::perror(argv[i]);
            return 1;
        }
        for (ssize_t got; (got = read(fd, buffer, sizeof buffer)) > 0;) {
            const char* end = buffer + got;
            for (const char* at = buffer; (at = static_cast<const char*>(std::memchr(at, '\n', end - at))); ++at)
                ++lines;
        }
        close(fd);
    }
    std::printf("%llu\n", lines);
    return 0;
}
