#pragma once

#include "files/SystemCalls.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <string>
#include <thread>

// Makes every file whose name holds "slow" come in slowly while it lives,
// 64 KiB each 20 ms, as from a busy network share, so that a load of it is
// still running when a test acts; other files read at once.
class TSlowReads {
public:
    TSlowReads()
    {
        quorbel::SystemCalls().read = [](int fd, void* buffer, size_t size) {
            if (!IsSlow(fd))
                return quorbel::RealSystemCalls().read(fd, buffer, size);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            return quorbel::RealSystemCalls().read(fd, buffer, std::min<size_t>(size, 64 << 10));
        };
    }
    ~TSlowReads() { quorbel::SystemCalls().read = quorbel::RealSystemCalls().read; }
    TSlowReads(const TSlowReads&) = delete;
    TSlowReads& operator=(const TSlowReads&) = delete;

private:
    static bool IsSlow(int fd)
    {
        char path[PATH_MAX];
        const ssize_t size = readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof path);
        return size > 0 && std::string(path, static_cast<std::size_t>(size)).find("slow") != std::string::npos;
    }
};
