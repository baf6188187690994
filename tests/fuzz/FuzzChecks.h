#pragma once

#include "files/Errors.h"
#include "table/ResultWriter.h"
#include "table/TableLoad.h"
#include "titles/TitleKey.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

// Checks shared by the fuzz targets. A broken promise aborts, which the
// fuzzer records as a crash together with the input that caused it.
namespace fuzz {

inline void Require(bool promise, const char* what)
{
    if (!promise) {
        std::fprintf(stderr, "broken promise: %s\n", what);
        std::abort();
    }
}

// The bytes the writer makes of a table, written to a file in memory.
inline std::string Written(const quorbel::TMergedTable& table)
{
    const int fd = memfd_create("written", 0);
    {
        quorbel::TOutputBuffer output(fd);
        quorbel::WriteTable(table, output);
    }
    std::string bytes(static_cast<std::size_t>(lseek(fd, 0, SEEK_END)), '\0');
    pread(fd, bytes.data(), bytes.size(), 0);
    close(fd);
    return bytes;
}

inline bool TitlesDistinct(const quorbel::TMergedTable& table)
{
    std::set<std::string> keys;
    for (quorbel::TMergedTable::Index c = 1; c < table.ColCount(); ++c) {
        if (!keys.insert(quorbel::TitleKey(table.Cell(c, 0))).second)
            return false;
    }
    return true;
}

// A written table read back into an empty table has the same cells; where
// its titles are distinct it has the same titles too, and writing it again
// gives the same bytes.
inline void CheckReadBack(const quorbel::TMergedTable& table)
{
    if (table.RowCount() == 1)
        return;
    const std::string written = Written(table);
    quorbel::TMergedTable readBack;
    quorbel::TFileBlock block;
    quorbel::FillBlock(readBack, quorbel::TTextFile::FromBytes(written), "written", block, 1, 2);
    readBack.Append(std::move(block));
    Require(readBack.ColCount() == table.ColCount() && readBack.RowCount() == table.RowCount(), "same extent");
    const bool titlesDistinct = TitlesDistinct(table);
    for (quorbel::TMergedTable::Index r = titlesDistinct ? 0 : 1; r < table.RowCount(); ++r) {
        for (quorbel::TMergedTable::Index c = 0; c < table.ColCount(); ++c)
            Require(readBack.Cell(c, r) == table.Cell(c, r), "same cell");
    }
    if (titlesDistinct)
        Require(Written(readBack) == written, "same bytes when written again");
}

}  // namespace fuzz
