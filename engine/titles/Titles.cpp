#include "titles/Titles.h"

#include "files/Errors.h"
#include "text/Fields.h"
#include "text/MappedRow.h"
#include "titles/TitleIds.h"

#include <algorithm>
#include <iterator>
#include <unordered_map>

namespace quorbel {

namespace {

// Beyond this many bytes of titles a file is refused: a few thousand equal
// titles already mark one another millions of times.
constexpr std::size_t kTitleBytesLimit = std::size_t{64} << 20;

void NameEmptyTitles(std::vector<std::string>& titles)
{
    int emptyCount = 0;
    for (std::string& title : titles) {
        if (title.empty())
            title = "Empty column " + std::to_string(++emptyCount);
    }
}

// Comparing title q with every later title p marks each p that equals q at
// that moment, and the mark makes it differ from q. So the step for q moves
// the whole group of titles sharing q's key, less q, to the key with one more
// mark; groups hold the indexes of the titles not yet stepped through.
void MarkCopies(std::vector<std::string>& titles, std::size_t titleBytes, const std::string& fileName)
{
    std::vector<TTitleId> ids;
    ids.reserve(titles.size());
    TTitleIds numbering;
    for (const std::string& title : titles)
        ids.push_back(numbering.Of(title));
    std::unordered_map<TTitleId, std::vector<std::size_t>, TTitleIdHash> groups;
    for (std::size_t i = 0; i < titles.size(); ++i)
        groups[ids[i]].push_back(i);
    for (std::size_t q = 0; q < titles.size(); ++q) {
        const auto group = groups.find(ids[q]);
        std::vector<std::size_t> copies = std::move(group->second);
        groups.erase(group);
        copies.erase(copies.begin());
        if (copies.empty())
            continue;
        titleBytes += copies.size() * kCopyMark.size();
        if (titleBytes > kTitleBytesLimit)
            throw ETitlesTooLong(fileName);
        const TTitleId marked{ids[q].base, ids[q].marks + 1};
        for (const std::size_t p : copies) {
            titles[p] += kCopyMark;
            ids[p] = marked;
        }
        std::vector<std::size_t>& markedGroup = groups[marked];
        const auto middle = markedGroup.insert(markedGroup.end(), copies.begin(), copies.end());
        std::inplace_merge(markedGroup.begin(), middle, markedGroup.end());
    }
}

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

}  // namespace

void WriteTitleLine(std::span<const std::string_view> titles, TOutputBuffer& output, std::string_view lineEnd)
{
    if (!titles.empty() && titles.front().starts_with(kByteOrderMark))
        output.Append(kByteOrderMark);
    WriteCells(titles, output, lineEnd);
}

bool OnlyAByteOrderMark(std::string_view firstLine, bool lineEndFollows)
{
    return firstLine == kByteOrderMark && !lineEndFollows;
}

std::vector<std::string_view> TitleFields(std::string_view titleLine, const std::string& fileName)
{
    // An export "in UTF-8 with BOM" starts with the mark, which would make its
    // first title differ from the same title of any other file.
    if (titleLine.starts_with(kByteOrderMark))
        titleLine.remove_prefix(kByteOrderMark.size());
    if (titleLine.empty())
        throw EListError(-1, fileName);
    std::vector<std::string_view> fields;
    SplitFields(titleLine, fields);
    if (fields.back().empty())
        fields.pop_back();
    return fields;
}

std::vector<std::string> NormaliseTitles(const std::vector<std::string_view>& fields, const std::string& fileName)
{
    std::vector<std::string> titles(fields.begin(), fields.end());
    NameEmptyTitles(titles);
    std::size_t titleBytes = 0;
    for (const std::string& title : titles)
        titleBytes += title.size();
    MarkCopies(titles, titleBytes, fileName);
    return titles;
}

TColumnMap MapTitles(std::vector<std::string> titles, const std::vector<std::string_view>& tableTitles)
{
    TTitleIds numbering;
    std::unordered_map<TTitleId, std::int32_t, TTitleIdHash> rightmost;
    for (std::size_t j = 1; j < tableTitles.size(); ++j)
        rightmost[numbering.Of(tableTitles[j])] = static_cast<std::int32_t>(j);
    auto nextNew = static_cast<std::int32_t>(std::max<std::size_t>(tableTitles.size(), 1));
    std::vector<std::int32_t> columns;
    columns.reserve(titles.size());
    for (const std::string& title : titles) {
        const auto match = rightmost.find(numbering.Of(title));
        columns.push_back(match != rightmost.end() ? match->second : nextNew++);
    }
    TColumnMap map;
    map.Values.push_back(std::move(columns));
    map.ColNames = std::move(titles);
    return map;
}

TColumnFields FieldOfColumn(const std::vector<std::int32_t>& columns, std::size_t width)
{
    TColumnFields fields(width);
    for (std::size_t field = 0; field < columns.size(); ++field) {
        if (columns[field] > 0)
            fields.Add(static_cast<std::size_t>(columns[field] - 1), static_cast<std::int32_t>(field));
    }
    return fields;
}

}  // namespace quorbel
