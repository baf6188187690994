/*
 * Decides, over every row of the table, which ones a TRowFilter shows, reading cells through one
 * TRowReader and asking the caller's progress, which may stop the scan.
 */
#include "document/RowFilter.h"

#include "files/Errors.h"
#include "table/RowReader.h"

namespace {

using Index = quorbel::TMergedTable::Index;

// Progress is asked once in 65536 rows, so its cost stays small beside the scan.
constexpr std::uint64_t kRowsBetweenProgress = 1 << 16;

// As Find does, a loaded line that cannot hold the text is passed over
// without being cut into cells.
bool Shows(const TRowFilter& filter, quorbel::TRowReader& rows, Index r)
{
    switch (filter.kind) {
    case TRowFilter::TKind::Holds: {
        const std::optional<std::string_view> line = rows.Line(r);
        // MayBeIn on the whole line rejects quickly; only when it passes, or the row has no line,
        // is the one cell matched.
        return (!line || filter.match->MayBeIn(*line)) && filter.match->Matches(rows.Cell(r, filter.column));
    }
    case TRowFilter::TKind::Empty:
        return rows.Cell(r, filter.column).empty();
    case TRowFilter::TKind::NotEmpty:
        return !rows.Cell(r, filter.column).empty();
    case TRowFilter::TKind::FromFile:
        return rows.FileName(r) == filter.fileName;
    }
    return false;
}

}  // namespace

std::vector<std::uint32_t> RowsShown(const quorbel::TMergedTable& table, const TRowFilter& filter,
                                     const quorbel::TWorkProgress& progress)
{
    const quorbel::TRowOrder& every = table.RowOrder().Every();
    quorbel::TRowOrder::CheckCountable(every.Count());
    quorbel::TRowReader rows(table, every);
    std::vector<std::uint32_t> shown;
    for (std::uint64_t place = 0; place < every.Count(); ++place) {
        if (place % kRowsBetweenProgress == 0 && progress && !progress(place, every.Count()))
            throw quorbel::EWorkStopped();
        // Row 0 of the table holds the titles, so place 0 is table row 1.
        if (Shows(filter, rows, static_cast<Index>(place + 1)))
            shown.push_back(static_cast<std::uint32_t>(place));
    }
    return shown;
}
