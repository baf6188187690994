#include "StreamMerge.h"

#include "Errors.h"
#include "LineReader.h"
#include "MappedRow.h"
#include "Titles.h"

#include <algorithm>

namespace quorbel {

namespace {

// What the first reading learned of one file that adds rows.
struct TFilePlan {
    std::string name;
    TFileState state;
    // The title line as the first reading saw it, by its hash: it may be
    // gigabytes long.
    std::size_t titleLineHash;
    std::vector<std::int32_t> columns;  // the table column of each file column
};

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
        std::vector<std::string_view> fields;
        // TitleFields cuts the title line, with the rules for titles.
        if (!reader.Next(titleLine, fields, 0))
            throw EListError(0, name);
        std::vector<std::string> titles = NormaliseTitles(TitleFields(titleLine), name);
        TFilePlan plan{name, reader.File().State(), std::hash<std::string_view>()(titleLine), {}};
        const bool hasRows = reader.Next(titleLine, fields, 1);
        plan.columns = titleRow.Append(std::move(titles), hasRows);
        if (hasRows)
            plans.push_back(std::move(plan));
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
        WriteMappedRow(line, fields, columnFields.ForLine(FieldCount(fields), scratch), output);
        if (progress && rows % 65536 == 65535)
            progress(reader);
    }
    ExpectUnchanged(reader, plan);
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeProgress& progress)
{
    TTitleRow titleRow;
    const std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow);
    titleRow.Write(output);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        std::function<void(const TLineReader&)> report;
        if (progress)
            report = [&](const TLineReader& reader) { progress(i + 1, plans.size(), reader.Done(), reader.Size()); };
        CopyRows(plans[i], titleRow.ColCount(), output, report);
    }
    output.Flush();
}

}  // namespace quorbel
