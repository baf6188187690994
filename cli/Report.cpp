/*
 * Builds the --report text from the title lines of each file: it reads where each column comes
 * from, finds the near matches, works out what --common-columns keeps, and writes four sections
 * separated by blank lines. Everything goes into one string, which is appended to the output
 * buffer and flushed once at the end. Tables go through TTextTable, so cells line up by their
 * shown width. Titles are quoted and cut at kTitleWidth columns. Numbers in the text count from 1,
 * while the indices in the sources count from 0.
 */
#include "Report.h"

#include "TextTable.h"
#include "titles/ColumnChange.h"
#include "titles/ColumnSources.h"
#include "titles/NearMatches.h"

#include <algorithm>
#include <string_view>
#include <utility>

namespace {

// Titles can be of any length; a report line has room for this much of one.
constexpr std::size_t kTitleWidth = 40;

// The width is the byte count, so this is only for ASCII text such as numbers, headings and notes.
TShownText Plain(std::string_view ascii) { return {std::string(ascii), ascii.size()}; }
TShownText Number(std::size_t number) { return Plain(std::to_string(number)); }
// Quoted, so that blanks at either end show; past 40 columns the title is cut and "..." follows
// the closing quote.
TShownText Title(std::string_view title) { return Quoted(title, kTitleWidth); }

void WriteFiles(const std::vector<std::string>& names, const quorbel::TColumnSources& sources, std::string& out)
{
    // The file number is right-aligned, then the name and the notes are left-aligned two spaces
    // apart; the heading row has no notes cell, and AddRow pads it with an empty one.
    TTextTable table({{true, 0}, {false, 2}, {false, 2}});
    table.AddRow({Plain("File"), Plain("Name")});
    for (std::size_t file = 0; file < names.size(); ++file) {
        std::string notes;
        // An empty compression name adds no note.
        if (const std::string_view compression = quorbel::CompressionName(sources.compressions[file]);
            !compression.empty())
            notes.append("(").append(compression).append(")");
        // When a compression note is already there, a space separates the two notes, as in "(name)
        // (no rows: fills no column)".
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
    // Pairs of spelling and file numbers, in the order each spelling first appears; the views
    // point into `fillers`, which outlives this function.
    std::vector<std::pair<std::string_view, std::string>> spellings;
    for (const quorbel::TColumnSource& filler : fillers) {
        if (filler.spelling == title)
            continue;
        auto same = std::find_if(spellings.begin(), spellings.end(),
                                 [&](const auto& spelling) { return spelling.first == filler.spelling; });
        if (same == spellings.end())
            same = spellings.insert(spellings.end(), {filler.spelling, ""});
        // Numbers count from 1: a spelling used by files 0 and 2 collects "1 3" and is shown as
        // the quoted spelling followed by " (1 3)".
        same->second.append(same->second.empty() ? "" : " ").append(std::to_string(filler.file + 1));
    }
    TShownText shown;
    for (const auto& [spelling, files] : spellings) {
        const TShownText quoted = Title(spelling);
        std::string numbers = " (";
        numbers.append(files).append(")");
        const std::string_view comma = shown.text.empty() ? "" : ", ";
        shown.text.append(comma).append(quoted.text).append(numbers);
        // The quoted part adds its shown width; the comma and the numbers are ASCII, so their byte
        // counts are their widths.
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
        // The first file column is two spaces from the column number; the others are one apart,
        // right-aligned.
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
        // Cell 0 holds the column number, so file f's mark sits in cell f + 1; every file that
        // fills nothing keeps ".".
        row.resize(fileCount + 1, Plain("."));
        for (const quorbel::TColumnSource& filler : sources.sources[column])
            row[filler.file + 1] = Plain("x");
        row.push_back(Title(sources.titles[column]));
        row.push_back(OtherSpellings(sources.titles[column], sources.sources[column]));
        table.AddRow(std::move(row));
    }
    table.WriteTo(out);
}

// "2 "b" and 3 "c"".
std::string NumberedTitles(const std::vector<std::size_t>& columns, std::span<const std::string> titles)
{
    std::string text;
    for (std::size_t i = 0; i < columns.size(); ++i) {
        const std::size_t column = columns[i];
        text.append(quorbel::ListSeparator(i, columns.size())).append(std::to_string(column + 1));
        text.append(" ").append(Title(titles[column]).text);
    }
    return text;
}

// `fileName` comes already shown: the report passes the file's number, and KeptApartNote passes
// the escaped name.
std::string WhyKeptApart(const quorbel::TNearJoin& join, const std::string& fileName)
{
    return "file " + fileName + " fills columns " + std::to_string(join.column + 1) + " and "
        + std::to_string(join.otherColumn + 1);
}

void WriteNearMatches(const std::vector<quorbel::TNearJoin>& joins, const std::vector<std::string>& titles,
                      std::string& out)
{
    out += "Near matches\n";
    if (joins.empty())
        out += "  none\n";
    for (const quorbel::TNearJoin& join : joins) {
        out += "  columns " + NumberedTitles(join.match.columns, titles) + " differ only by "
            + quorbel::KindsText(join.match.kinds) + "\n";
        if (join.joined)
            out += "    --join-near joins them into column " + std::to_string(join.match.columns.front() + 1) + "\n";
        else
            out += "    --join-near keeps them apart: " + WhyKeptApart(join, std::to_string(join.file + 1)) + "\n";
    }
}

// The columns that --common-columns keeps, by their numbers before any join.
void WriteCommonColumns(const quorbel::TColumnChange& change, const std::vector<std::string>& titles, bool joinNear,
                        std::string& out)
{
    std::vector<std::size_t> kept;
    for (std::size_t column = 0; column < titles.size(); ++column) {
        // newColumn is indexed by old column + 1, and a positive entry is the column's number
        // after the change. A column is listed only when that number passes the count already
        // kept, so joined columns sharing one new number count once. Example: new numbers 1, 1, 0,
        // 2 keep columns 1 and 4.
        const std::int32_t placed = change.newColumn[column + 1];
        if (placed > 0 && static_cast<std::size_t>(placed) > kept.size())
            kept.push_back(column);
    }
    out += "Common columns\n  --common-columns";
    out += joinNear ? " (after --join-near)" : "";
    if (kept.empty())
        out += " keeps none: no title is in every file\n";
    else if (kept.size() == titles.size())
        out += " keeps them all\n";
    else
        out += " keeps columns " + NumberedTitles(kept, titles) + "\n";
}

}  // namespace

std::string KeptApartNote(const quorbel::TNearJoin& join, std::span<const std::string> titles,
                          const std::string& fileName)
{
    // The merge calls this through options.keptApart and prints it as a note on standard error.
    return "--join-near keeps columns " + NumberedTitles(join.match.columns, titles)
        + " apart: " + WhyKeptApart(join, Shown(fileName).text);
}

void WriteReport(const std::vector<std::string>& names, const std::vector<std::string>& paths, bool joinNear,
                 quorbel::TOutputBuffer& output)
{
    quorbel::TTitleKeysOfFiles keys;
    // The title keys that ReadColumnSources fills are handed on to ChangeColumns.
    const quorbel::TColumnSources sources = quorbel::ReadColumnSources(paths, &keys);
    const std::vector<quorbel::TNearJoin> joins = quorbel::NearJoins(sources);
    const quorbel::TColumnChange common =
        quorbel::ChangeColumns(sources.titles, joinNear ? joins : std::vector<quorbel::TNearJoin>(), &keys);
    std::string out;
    WriteFiles(names, sources, out);
    out += "\n";
    WriteColumns(sources, names.size(), out);
    out += "\n";
    WriteNearMatches(joins, sources.titles, out);
    out += "\n";
    WriteCommonColumns(common, sources.titles, joinNear, out);
    // Nothing reaches the output until the whole report is built.
    output.Append(out);
    output.Flush();
}
