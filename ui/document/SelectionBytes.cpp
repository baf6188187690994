/*
 * Builds the clipboard text of a cell rectangle by letting quorbel::WriteArea stream into a
 * QByteArray, and estimates that text's size beforehand from sampled rows, the estimate sizing the
 * reservation.
 */
#include "document/SelectionBytes.h"

#include "document/Job.h"
#include "files/Errors.h"
#include "table/RowReader.h"
#include "table/TableText.h"

#include <algorithm>

namespace {

// Rows looked at to judge the size of a selection.
constexpr std::int64_t kSampleRows = 512;

}  // namespace

QByteArray SelectionBytes(const quorbel::TMergedTable& table, TCellRectangle area, std::uint64_t expectedBytes,
                          TJobProgress* progress)
{
    // Growing by doubling would copy the text each time and hold the old and
    // the new block at once; pages reserved and never written cost nothing.
    QByteArray text;
    // An eighth more plus a page leaves room for a low guess: 8000 expected reserves 8000 + 1000 +
    // 4096 = 13096 bytes.
    text.reserve(static_cast<qsizetype>(expectedBytes + expectedBytes / 8 + 4096));
    quorbel::TOutputBuffer output(
        [&text](std::string_view bytes) { text.append(bytes.data(), static_cast<qsizetype>(bytes.size())); });
    quorbel::TWriteProgress told;
    if (progress) {
        // A false return, once the user stopped the job, asks WriteArea to stop.
        told = [progress](std::uint64_t done, std::uint64_t total) {
            progress->Set(done, total);
            return !progress->Stopped();
        };
    }
    try {
        quorbel::WriteArea(table, {area.left, area.top, area.right, area.bottom}, {"\n", false, true}, output, told);
    } catch (const quorbel::EWriteStopped&) {
        // A stopped write is raised as ELoadStopped, as the header promises.
        throw quorbel::ELoadStopped();
    }
    return text;
}

std::uint64_t SelectionSize(const quorbel::TMergedTable& table, TCellRectangle area)
{
    const std::int64_t count = area.bottom - area.top + 1;
    if (count <= 0)
        return 0;
    // Every step-th row is read: 10000 rows give step 19, so 527 rows are sampled.
    const std::int64_t step = std::max<std::int64_t>(count / kSampleRows, 1);
    quorbel::TRowReader rows(table);
    std::uint64_t sampled = 0;
    std::int64_t looked = 0;
    for (quorbel::TMergedTable::Index r = area.top; r <= area.bottom; r += step, ++looked) {
        const std::span<const std::string_view> cells = rows.Cells(r);
        const auto right = std::min<quorbel::TMergedTable::Index>(area.right, std::ssize(cells) - 1);
        // Each cell of the full width counts one byte for its tab or line end, even past a short
        // row's last cell.
        sampled += static_cast<std::uint64_t>(area.right - area.left + 1);
        for (quorbel::TMergedTable::Index c = area.left; c <= right; ++c)
            sampled += cells[static_cast<std::size_t>(c)].size();
    }
    // looked is at least 1 here, since count is; the sampled bytes are scaled from looked rows to
    // count rows.
    return sampled * static_cast<std::uint64_t>(count) / static_cast<std::uint64_t>(looked);
}
