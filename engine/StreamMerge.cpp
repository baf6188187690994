#include "StreamMerge.h"

#include "PieceCopy.h"
#include "TitleRow.h"

namespace quorbel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

std::vector<TFilePlan> ReadTitleLines(const std::vector<std::string>& fileNames, TTitleRow& titleRow,
                                      const TSourceColumn* sourceColumn)
{
    std::vector<TFilePlan> plans;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& name = fileNames[i];
        TTitleLine titleLine = ReadTitleLine(name);
        if (sourceColumn)
            sourceColumn->RefuseItsTitleAmong(titleLine.titles, name);
        std::vector<std::int32_t> columns = titleRow.Append(std::move(titleLine.titles), titleLine.hasRows);
        if (titleLine.hasRows)
            plans.push_back({name, titleLine.state, titleLine.hash, std::move(columns),
                             sourceColumn ? sourceColumn->RowEnd(i) : kCrLf});
    }
    return plans;
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeProgress& progress,
                 const TSourceColumn* sourceColumn)
{
    TTitleRow titleRow;
    const std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow, sourceColumn);
    titleRow.Write(output, sourceColumn ? sourceColumn->TitleRowEnd() : kCrLf);
    TPieceProgress report;
    if (progress) {
        report = [&](std::size_t file, std::uint64_t done) {
            progress(file + 1, plans.size(), done, static_cast<std::uint64_t>(plans[file].state.size));
        };
    }
    CopyInPieces(plans, titleRow.ColCount() - 1, output, report);
    output.Flush();
}

}  // namespace quorbel
