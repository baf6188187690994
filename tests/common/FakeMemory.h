#pragma once

#include "table/LoadMemory.h"

#include <cstdint>
#include <optional>

// Makes the system appear to have this much memory free while it lives.
class TAvailableMemoryOf {
public:
    explicit TAvailableMemoryOf(std::uint64_t bytes) : previous_(quorbel::AvailableMemory())
    {
        bytes_ = bytes;
        quorbel::AvailableMemory() = [] { return std::optional<std::uint64_t>(bytes_); };
    }
    ~TAvailableMemoryOf() { quorbel::AvailableMemory() = previous_; }
    TAvailableMemoryOf(const TAvailableMemoryOf&) = delete;
    TAvailableMemoryOf& operator=(const TAvailableMemoryOf&) = delete;

private:
    quorbel::TAvailableMemory previous_;
    static inline std::uint64_t bytes_;
};
