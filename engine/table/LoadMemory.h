#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace quorbel {

// What loading a list of files takes: their bytes as they are now, and the
// memory the table will need to hold them, worked out from their sizes and
// how long the lines are at the start of each.
struct TLoadNeeds {
    std::uint64_t bytes = 0;
    std::uint64_t memory = 0;
};
TLoadNeeds LoadNeeds(const std::vector<std::string>& fileNames);

// How much memory the system can still give without swapping or ending
// programs (MemAvailable), or nothing where it cannot tell. What the table
// already holds is in use, so it is not counted again. Tests put another
// source in its place.
using TAvailableMemory = std::optional<std::uint64_t> (*)();
TAvailableMemory& AvailableMemory();

// Refuses, with ENotEnoughMemory, a load that needs more than is available.
void CheckMemory(const TLoadNeeds& needs);

}  // namespace quorbel
