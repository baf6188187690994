#include "StreamMerge.h"

#include "Errors.h"
#include "LineReader.h"
#include "MappedRow.h"
#include "PieceCopy.h"
#include "Titles.h"

#include <algorithm>

namespace quorbel {

namespace {

// The title row as it stands after each file, entry 0 for the label column.
class TTitleRow {
public:
    TTitleRow() : titles_(1) {}

    // Maps the file's titles; a file with rows then widens the table and
    // lends each column it fills its title's letter case.
    std::vector<std::int32_t> Append(std::vector<std::string> titles, bool hasRows)
    {
        const std::vector<std::string_view> current(titles_.begin(), titles_.end());
        T2dVariantArrayDouble map = MapTitles(std::move(titles), current);
        std::vector<std::int32_t>& columns = map.Values.front();
        if (!hasRows)
            return {};
        const std::int32_t width = *std::max_element(columns.begin(), columns.end());
        if (static_cast<std::size_t>(width) + 1 > titles_.size())
            titles_.resize(static_cast<std::size_t>(width) + 1);
        for (std::size_t k = 0; k < columns.size(); ++k)
            titles_[static_cast<std::size_t>(columns[k])] = std::move(map.ColNames[k]);
        return columns;
    }

    std::size_t ColCount() const { return titles_.size(); }

    void Write(TOutputBuffer& output) const
    {
        const std::vector<std::string_view> titles(titles_.begin() + 1, titles_.end());
        WriteCells(titles, output);
    }

private:
    std::vector<std::string> titles_;
};

std::vector<TFilePlan> ReadTitleLines(const std::vector<std::string>& fileNames, TTitleRow& titleRow)
{
    std::vector<TFilePlan> plans;
    for (const std::string& name : fileNames) {
        TLineReader reader(name);
        std::string_view titleLine;
        if (!reader.NextLine(titleLine))
            throw EListError(0);
        std::vector<std::string> titles = NormaliseTitles(TitleFields(titleLine), name);
        TFilePlan plan{name, std::hash<std::string_view>()(titleLine), {}, reader.Size()};
        const bool hasRows = reader.HasMore();
        plan.columns = titleRow.Append(std::move(titles), hasRows);
        if (hasRows)
            plans.push_back(std::move(plan));
    }
    return plans;
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeProgress& progress)
{
    TTitleRow titleRow;
    const std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow);
    titleRow.Write(output);
    TPieceProgress report;
    if (progress)
        report = [&](std::size_t file, std::uint64_t done) { progress(file + 1, plans.size(), done, plans[file].size); };
    CopyInPieces(plans, titleRow.ColCount() - 1, output, report);
    output.Flush();
}

}  // namespace quorbel
