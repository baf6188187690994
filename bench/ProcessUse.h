#pragma once
// What the benchmarks measure of their own process: processor time,
// resident memory and its peak.

#include <sys/resource.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

// The processor time of all threads, the part of it spent in the kernel,
// and the page faults that found no page to map, which a fresh block of
// memory costs.
struct TProcessorUse {
    double seconds = 0;
    double systemSeconds = 0;
    double pageFaults = 0;
};

inline TProcessorUse ProcessorUse()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& time) { return static_cast<double>(time.tv_sec) + time.tv_usec / 1e6; };
    return {seconds(usage.ru_utime) + seconds(usage.ru_stime), seconds(usage.ru_stime),
            static_cast<double>(usage.ru_minflt)};
}

// A figure of /proc/self/status in bytes; -1 when it is missing.
inline long long StatusBytes(const char* field)
{
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    long long kilobytes = -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    while (std::fgets(line, sizeof line, status))
        if (std::strncmp(line, field, length) == 0 && line[length] == ':')
            kilobytes = std::atoll(line + length + 1);
    std::fclose(status);
    return kilobytes < 0 ? -1 : kilobytes * 1024;
}

// getrusage's peak covers the whole run, load and save included; the
// kernel's own high-water mark can start again from what is resident now.
inline bool ResetPeakResident()
{
    std::FILE* refs = std::fopen("/proc/self/clear_refs", "w");
    if (!refs)
        return false;
    const bool written = std::fputs("5", refs) >= 0;
    return std::fclose(refs) == 0 && written;
}
