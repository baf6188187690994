#pragma once

#include "files/Errors.h"
#include "table/LoadMemory.h"
#include "table/MergedTable.h"
#include "table/TableLoad.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace quorbel {

// What a load tells its caller while it runs.
struct TLoadObserver {
    // Before the first file: the bytes of all files together.
    std::function<void(std::uint64_t bytes)> starting;
    // Reading file number `file` (from 1, in reading order) of `files`, `done`
    // of its `total` bytes; false stops the load.
    std::function<bool(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)> reading;
    // A file has been appended.
    std::function<void()> appended;
};

// The window's load, run at once on the table alone: each file is read and
// appended, last name first; an error ends the load and leaves what was
// appended, and so does a stop, quietly. A load that needs more memory than
// the system has free is refused before it begins.
inline void LoadFiles(TMergedTable& table, const std::vector<std::string>& fileNames,
                      const TLoadObserver& observer = {})
{
    const TLoadNeeds needs = LoadNeeds(fileNames);
    CheckMemory(needs);
    if (observer.starting)
        observer.starting(needs.bytes);
    const std::size_t count = fileNames.size();
    try {
        for (std::size_t i = count; i-- > 0;) {
            TReadProgress progress;
            if (observer.reading) {
                const std::size_t number = count - i;
                progress = [&observer, number, count](std::uint64_t done, std::uint64_t total) {
                    return observer.reading(number, count, done, total);
                };
            }
            TFileBlock block;
            GetFileOfList(table, fileNames[i], block, 1, 2, progress);
            table.Append(std::move(block));
            if (observer.appended)
                observer.appended();
        }
    } catch (const ELoadStopped&) {
    }
}

}  // namespace quorbel
