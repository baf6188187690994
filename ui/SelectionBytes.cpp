/*
 * Produces the UTF-8 clipboard bytes for a cell rectangle of the merged table, and estimates their
 * size beforehand. SelectionSize samples rows to guess the total. SelectionBytes uses that guess
 * to reserve memory once, then reads row after row through a TRowReader, reporting progress and
 * honouring a stop request.
 */
#include "SelectionBytes.h"

#include "Errors.h"
#include "Job.h"
#include "RowReader.h"
#include "Utf8.h"
#include "Windows1252.h"

#include <algorithm>

namespace {

// How many rows go by between two looks at the progress.
constexpr std::int64_t kRowsPerReport = 4096;
// Rows looked at to judge the size of a selection.
constexpr std::int64_t kSampleRows = 512;

void AppendCell(QByteArray& text, std::string_view cell)
{
    // Cells that are not valid UTF-8 are read as Windows-1252 and converted.
    if (quorbel::IsUtf8(cell)) {
        text.append(cell.data(), static_cast<qsizetype>(cell.size()));
        return;
    }
    const std::string converted = quorbel::Windows1252ToUtf8(cell);
    text.append(converted.data(), static_cast<qsizetype>(converted.size()));
}

}  // namespace

QByteArray SelectionBytes(const quorbel::TMergedTable& table, TCellRectangle area, std::uint64_t expectedBytes,
                          TJobProgress* progress)
{
    // Growing by doubling would copy the text each time and hold the old and
    // the new block at once; pages reserved and never written cost nothing.
    QByteArray text;
    // One eighth extra plus 4096 bytes absorbs a low estimate: 8,000,000 expected bytes reserve
    // 9,004,096.
    text.reserve(static_cast<qsizetype>(expectedBytes + expectedBytes / 8 + 4096));
    quorbel::TRowReader rows(table);
    const std::int64_t count = area.bottom - area.top + 1;
    for (quorbel::TMergedTable::Index r = area.top; r <= area.bottom; ++r) {
        // Progress is checked every 4096 rows, never on the first row; a stop throws ELoadStopped
        // out of the copy.
        if (progress && r > area.top && (r - area.top) % kRowsPerReport == 0) {
            progress->Set(static_cast<std::uint64_t>(r - area.top), static_cast<std::uint64_t>(count));
            if (progress->Stopped())
                throw quorbel::ELoadStopped();
        }
        const std::span<const std::string_view> cells = rows.Cells(r);
        for (quorbel::TMergedTable::Index c = area.left; c <= area.right; ++c) {
            if (c > area.left)
                text.append('\t');
            // A row shorter than the rectangle still gets its tabs, leaving the missing cells
            // empty.
            if (c < static_cast<quorbel::TMergedTable::Index>(cells.size()))
                AppendCell(text, cells[static_cast<std::size_t>(c)]);
        }
        text.append('\n');
    }
    return text;
}

std::uint64_t SelectionSize(const quorbel::TMergedTable& table, TCellRectangle area)
{
    const std::int64_t count = area.bottom - area.top + 1;
    if (count <= 0)
        return 0;
    // With 100,000 rows the step is 195, so rows top, top+195 and so on are read, 513 of them; an
    // area of fewer than 1024 rows has a step of 1, so every row is read.
    const std::int64_t step = std::max<std::int64_t>(count / kSampleRows, 1);
    quorbel::TRowReader rows(table);
    std::uint64_t sampled = 0;
    std::int64_t looked = 0;
    for (quorbel::TMergedTable::Index r = area.top; r <= area.bottom; r += step, ++looked) {
        const std::span<const std::string_view> cells = rows.Cells(r);
        const auto right = std::min<quorbel::TMergedTable::Index>(area.right, std::ssize(cells) - 1);
        // One byte per column counts the tab or line break that follows each cell.
        sampled += static_cast<std::uint64_t>(area.right - area.left + 1);
        for (quorbel::TMergedTable::Index c = area.left; c <= right; ++c)
            sampled += cells[static_cast<std::size_t>(c)].size();
    }
    // The sampled bytes are scaled up by the ratio of rows in the area to rows looked at.
    return sampled * static_cast<std::uint64_t>(count) / static_cast<std::uint64_t>(looked);
}
