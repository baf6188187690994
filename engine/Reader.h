#pragma once

#include "Errors.h"
#include "FileBlock.h"
#include "LoadMemory.h"
#include "MergedTable.h"
#include "TextFile.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace quorbel {

// The titles of a table, by position; entry 0 is the label column's.
std::vector<std::string_view> TitleRow(const TMergedTable& table);

// Reads one file into an empty block laid out in the table's column
// positions: line titleLine (from 1) holds the titles, the lines from
// firstDataLine on are the rows. The table is read, not changed.
void GetFileOfList(const TMergedTable& table, const std::string& fileName, T2dVariantArrayString& block,
                   int titleLine, int firstDataLine, const TReadProgress& progress = {});

// The same for a file already read.
void FillBlock(const TMergedTable& table, const std::shared_ptr<const TTextFile>& file, const std::string& fileName,
               T2dVariantArrayString& block, int titleLine, int firstDataLine);

// What a load tells the window while it runs.
struct TLoadObserver {
    // Before the first file: the bytes of all files together.
    std::function<void(std::uint64_t bytes)> starting;
    // Reading file number `file` (from 1, in reading order) of `files`, `done`
    // of its `total` bytes; false stops the load. Called from the thread that
    // reads the file.
    std::function<bool(std::size_t file, std::size_t files, std::uint64_t done, std::uint64_t total)> reading;
    // A file has been appended.
    std::function<void()> appended;
};

// Reads and appends each file, last name first, through the target's
// GetFileOfList and WriteSingleFileToStringGrid; an error ends the load and
// leaves what was appended, and so does a stop, quietly. The names are the
// load's own copy, so nothing that runs in between (another load, say)
// changes which files it reads. A load that needs more memory than the
// system has free is refused before it begins.
template <typename TTarget>
void LoadFiles(TTarget& target, std::vector<std::string> fileNames, const TLoadObserver& observer = {})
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
            T2dVariantArrayString block;
            target.GetFileOfList(fileNames[i], block, 1, 2, progress);
            target.WriteSingleFileToStringGrid(std::move(block));
            if (observer.appended)
                observer.appended();
        }
    } catch (const ELoadStopped&) {
    }
}

// The table on its own as the target of a load.
class TTableLoad {
public:
    explicit TTableLoad(TMergedTable& table) : table_(table) {}
    void GetFileOfList(const std::string& fileName, T2dVariantArrayString& block, int titleLine, int firstDataLine,
                       const TReadProgress& progress) const
    {
        quorbel::GetFileOfList(table_, fileName, block, titleLine, firstDataLine, progress);
    }
    void WriteSingleFileToStringGrid(T2dVariantArrayString block) { table_.WriteSingleFileToStringGrid(std::move(block)); }

private:
    TMergedTable& table_;
};

inline void LoadFiles(TMergedTable& table, std::vector<std::string> fileNames, const TLoadObserver& observer = {})
{
    TTableLoad target(table);
    LoadFiles(target, std::move(fileNames), observer);
}

}  // namespace quorbel
