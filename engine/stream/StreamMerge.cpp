/*
 * Merges files in two passes without holding them. ReadTitleLines reads every title line and
 * places its titles in one title row, either the given columns or appended ones. It keeps a plan
 * for each file with rows. While it does so, TTitlesSeen gathers the column sources and title keys
 * that joining near columns or keeping common columns will need. Once all title lines are read,
 * ChangeColumns may rewrite each plan's column map. Then the title line is written, CopyRows
 * copies the rows file by file through those maps, and the output is flushed.
 */
#include "stream/StreamMerge.h"

#include "files/Errors.h"
#include "stream/PieceCopy.h"
#include "text/DecodedCopies.h"
#include "titles/TitleRow.h"
#include "titles/Titles.h"

#include <new>
#include <optional>

namespace quorbel {

namespace {

// The line end when there is no source column.
constexpr std::string_view kCrLf = "\r\n";

// What changing the columns needs to know of the title lines.
struct TTitlesSeen {
    TColumnSources sources;
    TTitleKeysOfFiles keys;
};

// Both options rewrite the column maps, and only after every title line is read.
bool ChangesColumns(const TMergeOptions& options) { return options.joinNear || options.commonColumns; }

// A file's plan; nothing for a file without rows, which adds no column.
std::optional<TFilePlan> PlanOf(const std::string& name, TTitleRow& titleRow, const TMergeOptions& options,
                                std::string_view lineEnd, TDecodedCopies* copies, TTitlesSeen& seen)
{
    TTitleLine titleLine = ReadTitleLine(name, copies);
    if (options.sourceColumn)
        options.sourceColumn->RefuseItsTitleAmong(titleLine.titles, name);
    std::vector<std::string> titles;
    // A copy is kept because the titles are moved into the title row just below, and the sources
    // and keys still need them.
    if (ChangesColumns(options))
        titles = titleLine.titles;
    std::vector<std::int32_t> columns = options.columns
        ? titleRow.Place(std::move(titleLine.titles), titleLine.hasRows, name)
        : titleRow.Append(std::move(titleLine.titles), titleLine.hasRows);
    if (ChangesColumns(options))
        AddFileSources(seen.sources, titles, columns, titleRow.ColCount() - 1);
    if (options.commonColumns)
        AddTitleKeys(seen.keys, titles);
    // A file without rows has already added its titles, sources and keys, so it still counts for
    // the common columns.
    if (!titleLine.hasRows)
        return std::nullopt;
    return TFilePlan{name,           std::move(titleLine.path), titleLine.state, titleLine.compression,
                     titleLine.hash, std::move(columns),        lineEnd};
}

std::vector<TFilePlan> ReadTitleLines(const std::vector<std::string>& fileNames, TTitleRow& titleRow,
                                      const TMergeOptions& options, TDecodedCopies* copies, TTitlesSeen& seen)
{
    const TSourceColumn* sourceColumn = options.sourceColumn;
    std::vector<TFilePlan> plans;
    for (std::size_t i = 0; i < fileNames.size(); ++i) {
        const std::string& name = fileNames[i];
        try {
            std::optional<TFilePlan> plan =
                PlanOf(name, titleRow, options, sourceColumn ? sourceColumn->RowEnd(i) : kCrLf, copies, seen);
            if (plan)
                plans.push_back(*std::move(plan));
        } catch (const std::bad_alloc&) {
            // A failed allocation is reported with the name of the file being read.
            throw EOutOfMemory(name);
        }
    }
    return plans;
}

// Joins and drops columns in every file's column map; gives the titles left.
std::vector<std::string> ChangeColumns(std::span<const std::string> titles, TTitlesSeen& seen,
                                       std::vector<TFilePlan>& plans, const TMergeOptions& options)
{
    // The sources get their titles only now, the final ones from the title row.
    seen.sources.titles.assign(titles.begin(), titles.end());
    std::vector<TNearJoin> joins;
    if (options.joinNear)
        joins = NearJoins(seen.sources);
    for (const TNearJoin& join : joins) {
        // Only a near match that stayed apart is reported.
        if (!join.joined && options.keptApart)
            options.keptApart(join, titles);
    }
    TColumnChange change = ChangeColumns(titles, joins, options.commonColumns ? &seen.keys : nullptr);
    // Rows of no cell would be empty lines, which read back as rows of one
    // empty cell each.
    if (change.titles.empty() && !titles.empty())
        throw EQuorbelError("No title is in every file: keeping the common columns leaves none");
    for (TFilePlan& plan : plans) {
        // Each old column number indexes newColumn; for example, a plan's column 3 becomes
        // change.newColumn[3].
        for (std::int32_t& column : plan.columns)
            column = change.newColumn[static_cast<std::size_t>(column)];
    }
    return std::move(change.titles);
}

void CopyRows(const std::vector<TFilePlan>& plans, std::size_t width, TOutputBuffer& output,
              const TMergeProgress& progress, const std::string* fill)
{
    TPieceProgress report;
    if (progress) {
        report = [&](std::size_t file, std::uint64_t done) {
            // The file number told is counted from 1, and the total is the size recorded at the
            // first reading.
            progress(file + 1, plans.size(), done, static_cast<std::uint64_t>(plans[file].state.size));
        };
    }
    CopyInPieces(plans, width, output, report, fill);
}

}  // namespace

void StreamMerge(const std::vector<std::string>& fileNames, TOutputBuffer& output, const TMergeOptions& options)
{
    TTitleRow titleRow = options.columns ? TTitleRow(*options.columns) : TTitleRow();
    // Only rows are read from a file's copy in UTF-8.
    TDecodedCopies copies;
    TTitlesSeen seen;
    // Decoded copies are only needed for rows, so reading title lines alone gets none.
    std::vector<TFilePlan> plans = ReadTitleLines(fileNames, titleRow, options, options.rows ? &copies : nullptr, seen);
    std::span<const std::string> titles = titleRow.Titles();
    std::vector<std::string> changed;
    if (ChangesColumns(options)) {
        changed = ChangeColumns(titles, seen, plans, options);
        // titles now points into changed, which is declared outside the if so that it outlives
        // every later use.
        titles = changed;
    }
    if (options.titleLine) {
        const std::vector<std::string_view> shown(titles.begin(), titles.end());
        // With a source column, the title row ends in its title, giving the title line the extra
        // column too.
        WriteTitleLine(shown, output, options.sourceColumn ? options.sourceColumn->TitleRowEnd() : kCrLf);
    }
    // The width is the column count after any joining or dropping.
    if (options.rows)
        CopyRows(plans, titles.size(), output, options.progress, options.fill);
    output.Flush();
}

}  // namespace quorbel
