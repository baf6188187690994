#include "StreamMerge.h"

#include "Errors.h"
#include "LineReader.h"
#include "MappedRow.h"
#include "TitleRow.h"
#include "Titles.h"

#include <algorithm>

namespace quorbel {

namespace {

constexpr std::string_view kCrLf = "\r\n";

// What the first reading learned of one file that adds rows.
struct TFilePlan {
    std::string name;
    TFileState state;
    std::size_t titleLineHash;
    std::vector<std::int32_t> columns;  // the table column of each file column
    std::string_view lineEnd;
};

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

// Read to exactly the size the title pass saw, still that size and that age,
// and still under its name: the rows copied are the file's rows. Rewritten
// in place within the clock's tick at the same size, a file escapes this,
// but not the comparison of its title line.
void ExpectUnchanged(const TLineReader& reader, const TFilePlan& plan)
{
    if (reader.Done() != static_cast<std::uint64_t>(plan.state.size) || reader.File().StateNow() != plan.state
        || StateOfName(plan.name) != plan.state)
        throw EFileChanged(plan.name);
}

void CopyRows(const TFilePlan& plan, std::size_t colCount, TOutputBuffer& output,
              const std::function<void(const TLineReader&)>& progress)
{
    const TColumnFields columnFields = FieldOfColumn(plan.columns, colCount - 1);
    std::vector<std::int32_t> scratch;
    TLineReader reader(plan.name);
    std::string_view line;
    std::vector<std::string_view> fields;
    if (reader.File().State() != plan.state || !reader.Next(line, fields, 1) ||
        std::hash<std::string_view>()(line) != plan.titleLineHash)
        throw EFileChanged(plan.name);
    // Fields past the titles land nowhere, so they are not even cut out; one
    // more tells whether the last titled field is the line's last.
    const std::size_t fieldLimit = plan.columns.size() + 1;
    std::uint64_t rows = 0;
    for (; reader.Next(line, fields, fieldLimit); ++rows) {
        WriteMappedRow(line, fields, columnFields.ForLine(FieldCount(fields), scratch), output, plan.lineEnd);
        if (progress && rows % 65536 == 65535)
            progress(reader);
    }
    ExpectUnchanged(reader, plan);
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeProgress& progress,
                 const TSourceColumn* sourceColumn)
{
    TTitleRow titleRow;
    const std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow, sourceColumn);
    titleRow.Write(output, sourceColumn ? sourceColumn->TitleRowEnd() : kCrLf);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        std::function<void(const TLineReader&)> report;
        if (progress)
            report = [&](const TLineReader& reader) { progress(i + 1, plans.size(), reader.Done(), reader.Size()); };
        CopyRows(plans[i], titleRow.ColCount(), output, report);
    }
    output.Flush();
}

}  // namespace quorbel
