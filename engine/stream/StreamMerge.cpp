#include "stream/StreamMerge.h"

#include "text/DecodedCopies.h"
#include "files/Errors.h"
#include "stream/PieceCopy.h"
#include "titles/TitleRow.h"

#include <new>
#include <optional>

namespace quorbel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// A file's plan; nothing for a file without rows, which adds no column.
std::optional<TFilePlan> PlanOf(const std::string& name, TTitleRow& titleRow, const TMergeOptions& options,
                                std::string_view lineEnd, TDecodedCopies* copies)
{
    TTitleLine titleLine = ReadTitleLine(name, copies);
    if (options.sourceColumn)
        options.sourceColumn->RefuseItsTitleAmong(titleLine.titles, name);
    std::vector<std::int32_t> columns = options.columns
                                            ? titleRow.Place(std::move(titleLine.titles), titleLine.hasRows, name)
                                            : titleRow.Append(std::move(titleLine.titles), titleLine.hasRows);
    if (!titleLine.hasRows)
        return std::nullopt;
    return TFilePlan{name,           std::move(titleLine.path), titleLine.state, titleLine.compression,
                     titleLine.hash, std::move(columns), lineEnd};
}

std::vector<TFilePlan> ReadTitleLines(const std::vector<std::string>& fileNames, TTitleRow& titleRow,
                                      const TMergeOptions& options, TDecodedCopies* copies)
{
    const TSourceColumn* sourceColumn = options.sourceColumn;
    std::vector<TFilePlan> plans;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& name = fileNames[i];
        try {
            std::optional<TFilePlan> plan =
                PlanOf(name, titleRow, options, sourceColumn ? sourceColumn->RowEnd(i) : kCrLf, copies);
            if (plan)
                plans.push_back(*std::move(plan));
        } catch (const std::bad_alloc&) {
            throw EOutOfMemory(name);
        }
    }
    return plans;
}

void CopyRows(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
              const TMergeProgress& progress)
{
    TPieceProgress report;
    if (progress) {
        report = [&](std::size_t file, std::uint64_t done) {
            progress(file + 1, plans.size(), done, static_cast<std::uint64_t>(plans[file].state.size));
        };
    }
    CopyInPieces(plans, width, output, report);
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeOptions& options)
{
    TTitleRow titleRow = options.columns ? TTitleRow(*options.columns) : TTitleRow();
    // Only rows are read from a file's copy in UTF-8.
    TDecodedCopies copies;
    const std::vector<TFilePlan> plans =
        ReadTitleLines(fileNames, titleRow, options, options.rows ? &copies : nullptr);
    if (options.titleLine)
        titleRow.Write(output, options.sourceColumn ? options.sourceColumn->TitleRowEnd() : kCrLf);
    if (options.rows)
        CopyRows(plans, titleRow.ColCount() - 1, output, options.progress);
    output.Flush();
}

}  // namespace quorbel
