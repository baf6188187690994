#include "Report.h"

#include "table/ColumnSources.h"
#include "titles/NearMatches.h"
#include "TextTable.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Titles can be of any length; a report line has room for this much of one.
constexpr std::size_t kTitleWidth = 40;

TShownText Plain(std::string_view ascii) { return {std::string(ascii), ascii.size()}; }
TShownText Number(std::size_t number) { return Plain(std::to_string(number)); }
TShownText Title(std::string_view title) { return Quoted(title, kTitleWidth); }

void WriteFiles(const std::vector<std::string>& names, const quorbel::TColumnSources& sources, std::string& out)
{
    TTextTable table({{true, 0}, {false, 2}, {false, 2}});
    table.AddRow({Plain("File"), Plain("Name")});
    for (std::size_t file = 0; file < names.size(); ++file) {
        std::string notes;
        if (const std::string_view compression = quorbel::CompressionName(sources.compressions[file]);
            !compression.empty())
            notes.append("(").append(compression).append(")");
        if (!sources.filesWithRows[file])
            notes.append(notes.empty() ? "" : " ").append("(no rows: fills no column)");
        table.AddRow({Number(file + 1), Shown(names[file]), Plain(notes)});
    }
    table.WriteTo(out);
}

// The spellings other than the column's title, each with the numbers of
// the files that use it, in the order first used.
TShownText OtherSpellings(const std::string& title, const std::vector<quorbel::TColumnSource>& fillers)
{
    std::vector<std::pair<std::string_view, std::string>> spellings;
    for (const quorbel::TColumnSource& filler : fillers) {
        if (filler.spelling == title)
            continue;
        auto same = std::find_if(spellings.begin(), spellings.end(),
                                 [&](const auto& spelling) { return spelling.first == filler.spelling; });
        if (same == spellings.end())
            same = spellings.insert(spellings.end(), {filler.spelling, ""});
        same->second.append(same->second.empty() ? "" : " ").append(std::to_string(filler.file + 1));
    }
    TShownText shown;
    for (const auto& [spelling, files] : spellings) {
        const TShownText quoted = Title(spelling);
        std::string numbers = " (";
        numbers.append(files).append(")");
        const std::string_view comma = shown.text.empty() ? "" : ", ";
        shown.text.append(comma).append(quoted.text).append(numbers);
        shown.width += comma.size() + quoted.width + numbers.size();
    }
    return shown;
}

void WriteColumns(const quorbel::TColumnSources& sources, std::size_t fileCount, std::string& out)
{
    // Every file's marks as wide as the largest file number, evenly spaced.
    const std::size_t markWidth = std::to_string(fileCount).size();
    std::vector<TTextTable::TColumn> layout{{true, 0}};
    std::vector<TShownText> heading{Plain("Column")};
    for (std::size_t file = 0; file < fileCount; ++file) {
        layout.push_back({true, file == 0 ? 2u : 1u});
        const std::string number = std::to_string(file + 1);
        heading.push_back(Plain(std::string(markWidth - number.size(), ' ') + number));
    }
    layout.insert(layout.end(), {{false, 2}, {false, 2}});
    heading.insert(heading.end(), {Plain("Title"), Plain("Other spellings")});
    TTextTable table(std::move(layout));
    table.AddRow(std::move(heading));
    for (std::size_t column = 0; column < sources.titles.size(); ++column) {
        std::vector<TShownText> row{Number(column + 1)};
        row.resize(fileCount + 1, Plain("."));
        for (const quorbel::TColumnSource& filler : sources.sources[column])
            row[filler.file + 1] = Plain("x");
        row.push_back(Title(sources.titles[column]));
        row.push_back(OtherSpellings(sources.titles[column], sources.sources[column]));
        table.AddRow(std::move(row));
    }
    table.WriteTo(out);
}

void WriteNearMatches(const std::vector<std::string>& titles, std::string& out)
{
    out += "Near matches\n";
    const std::vector<quorbel::TNearMatch> matches = quorbel::NearMatches(titles);
    if (matches.empty())
        out += "  none\n";
    for (const quorbel::TNearMatch& match : matches) {
        out += "  columns ";
        for (std::size_t i = 0; i < match.columns.size(); ++i) {
            const std::size_t column = match.columns[i];
            out.append(quorbel::ListSeparator(i, match.columns.size())).append(std::to_string(column + 1));
            out.append(" ").append(Title(titles[column]).text);
        }
        out += " differ only by " + quorbel::KindsText(match.kinds) + "\n";
    }
}

}  // namespace

void WriteReport(const std::vector<std::string>& names, const std::vector<std::string>& paths,
                 quorbel::TOutputBuffer& output)
{
    const quorbel::TColumnSources sources = quorbel::ReadColumnSources(paths);
    std::string out;
    WriteFiles(names, sources, out);
    out += "\n";
    WriteColumns(sources, names.size(), out);
    out += "\n";
    WriteNearMatches(sources.titles, out);
    output.Append(out);
    output.Flush();
}
