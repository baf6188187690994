/*
 * Merges files into one output in two passes. Every title line is read first, which fixes the
 * combined title row, and that row is written before any data. The rows then follow in pieces
 * through CopyInPieces, guided by the plans made from those title lines.
 */
#include "StreamMerge.h"

#include "DecodedCopies.h"
#include "Errors.h"
#include "PieceCopy.h"
#include "TitleRow.h"

#include <new>
#include <optional>

namespace quorbel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A file's plan; nothing for a file without rows, which adds no column.
std::optional<TFilePlan> PlanOf(const std::string& name, TTitleRow& titleRow, const TSourceColumn* sourceColumn,
                                std::string_view lineEnd, TDecodedCopies& copies)
{
    TTitleLine titleLine = ReadTitleLine(name, &copies);
    if (sourceColumn)
        sourceColumn->RefuseItsTitleAmong(titleLine.titles, name);
    std::vector<std::int32_t> columns = titleRow.Append(std::move(titleLine.titles), titleLine.hasRows);
    if (!titleLine.hasRows)
        return std::nullopt;
    // The state and hash seen here are what the piece copy later checks the file against.
    return TFilePlan{name, std::move(titleLine.path), titleLine.state, titleLine.hash, std::move(columns), lineEnd};
}

std::vector<TFilePlan> ReadTitleLines(const std::vector<std::string>& fileNames, TTitleRow& titleRow,
                                      const TSourceColumn* sourceColumn, TDecodedCopies& copies)
{
    std::vector<TFilePlan> plans;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& name = fileNames[i];
        try {
            std::optional<TFilePlan> plan =
                PlanOf(name, titleRow, sourceColumn, sourceColumn ? sourceColumn->RowEnd(i) : kCrLf, copies);
            if (plan)
                plans.push_back(*std::move(plan));
        } catch (const std::bad_alloc&) {
            // An allocation failure while planning is raised as EOutOfMemory naming this file;
            // other errors pass through unchanged.
            throw EOutOfMemory(name);
        }
    }
    return plans;
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeProgress& progress,
                 const TSourceColumn* sourceColumn)
{
    TTitleRow titleRow;
    TDecodedCopies copies;
    const std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow, sourceColumn, copies);
    titleRow.Write(output, sourceColumn ? sourceColumn->TitleRowEnd() : kCrLf);
    TPieceProgress report;
    if (progress) {
        report = [&](std::size_t file, std::uint64_t done) {
            // Files are numbered from 1 among those with rows, out of plans.size(). For example,
            // plans[0] is reported as file 1, and its total is the size the title pass saw.
            progress(file + 1, plans.size(), done, static_cast<std::uint64_t>(plans[file].state.size));
        };
    }
    CopyInPieces(plans, titleRow.ColCount() - 1, output, report);
    // Pushes out whatever the last pieces left in the buffer before returning.
    output.Flush();
}

}  // namespace quorbel
