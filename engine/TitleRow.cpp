/*
 * Reads each input's title line and keeps the merged title row. ReadTitleLine opens a file,
 * switches to a decoded copy for UTF-16 when a copy store is given, and returns the normalised
 * titles with the path read, its state, a hash of the raw line and whether rows follow.
 * TTitleRow::Append maps each file's titles onto the columns gathered so far and returns the
 * column of each title, and Write emits the row once every file has been added.
 */
#include "TitleRow.h"

#include "Errors.h"
#include "LineReader.h"
#include "Titles.h"

#include <algorithm>
#include <functional>
#include <new>

namespace quorbel {

TTitleLine ReadTitleLine(const std::string& fileName, TDecodedCopies* copies)
{
    try {
        TLineReader reader(fileName);
        std::string path = fileName;
        TFileState state = reader.File().State();
        // From here on reading goes on from the decoded copy, whose path and state replace the
        // file's own, while messages still name the original file.
        if (copies && reader.Encoding() != TUtf16Order::kNone) {
            TDecodedCopy copy = copies->Add(fileName, reader.Encoding(), state);
            reader.Open(copy.path, 0, 0, fileName);
            path = std::move(copy.path);
            state = copy.state;
        }
        std::string_view titleLine;
        // A file with no line at all, or whose first line holds only a byte-order mark, is refused
        // as having no titles.
        if (!reader.NextLine(titleLine) || OnlyAByteOrderMark(titleLine, reader.Offset() > titleLine.size()))
            throw EListError(0, fileName);
        TTitleLine read{NormaliseTitles(TitleFields(titleLine, fileName), fileName), false, std::move(path), state,
                        std::hash<std::string_view>()(titleLine)};
        read.hasRows = reader.HasMore();
        // Decoded to its end, a file in UTF-16 fails where the merge fails.
        if (!copies && reader.Encoding() != TUtf16Order::kNone) {
            while (!reader.AtEnd()) {
                reader.TakeTo(reader.End());
                reader.ReadMore();
            }
        }
        return read;
    } catch (const std::bad_alloc&) {
        throw EOutOfMemory(fileName);
    }
}

std::vector<std::int32_t> TTitleRow::Append(std::vector<std::string> titles, bool hasRows)
{
    const std::vector<std::string_view> current(titles_.begin(), titles_.end());
    T2dVariantArrayDouble map = MapTitles(std::move(titles), current);
    std::vector<std::int32_t>& columns = map.Values.front();
    // A file without rows adds no columns, and its spelling of a title changes nothing.
    if (!hasRows)
        return {};
    const std::int32_t width = *std::max_element(columns.begin(), columns.end());
    if (static_cast<std::size_t>(width) + 1 > titles_.size())
        titles_.resize(static_cast<std::size_t>(width) + 1);
    // Each column takes the title as this file's map gives it, so the last file with rows that
    // holds a title settles how that title is written.
    for (std::size_t k = 0; k < columns.size(); ++k)
        titles_[static_cast<std::size_t>(columns[k])] = std::move(map.ColNames[k]);
    return columns;
}

void TTitleRow::Write(TOutputBuffer& output, std::string_view lineEnd) const
{
    const std::vector<std::string_view> titles(titles_.begin() + 1, titles_.end());
    WriteTitleLine(titles, output, lineEnd);
}

}  // namespace quorbel
