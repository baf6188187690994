/*
 * Cuts tab-separated lines. SplitFields scans sixteen bytes at a time through ByteMask, while
 * FieldCount and FieldOf go through the whole line with plain searches.
 */
#include "text/Fields.h"

#include "text/ByteMask.h"

#include <algorithm>

namespace quorbel {

// The bytes after the last whole sixteen are looked at one by one: the line
// may end at the end of its buffer.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields, std::size_t limit)
{
    fields.clear();
    if (limit == 0)
        return;
    const char* const data = line.data();
    const std::size_t size = line.size();
    std::size_t start = 0;
    std::size_t i = 0;
    // False once the limit is reached.
    const auto cut = [&](std::size_t tab) {
        fields.emplace_back(data + start, tab - start);
        start = tab + 1;
        return fields.size() < limit;
    };
    for (; i + 16 <= size; i += 16) {
        for (unsigned mask = ByteMask(data + i, '\t'); mask != 0; mask &= mask - 1) {
            if (!cut(i + static_cast<std::size_t>(__builtin_ctz(mask))))
                return;
        }
    }
    for (; i < size; ++i) {
        if (data[i] == '\t' && !cut(i))
            return;
    }
    // The text after the last tab is always a field, empty when the line ends in a tab.
    fields.emplace_back(data + start, size - start);
}

std::size_t FieldCount(std::string_view line)
{
    if (line.empty())
        return 0;
    const auto tabs = static_cast<std::size_t>(std::count(line.begin(), line.end(), '\t'));
    // The empty field that a final tab leaves is taken off: a line of one tab counts 1.
    return tabs + 1 - (line.back() == '\t');
}

std::string_view FieldOf(std::string_view line, std::size_t index)
{
    std::size_t start = 0;
    for (; index > 0; --index) {
        const std::size_t tab = line.find('\t', start);
        // When there are fewer tabs than index, the field lies past the end.
        if (tab == std::string_view::npos)
            return {};
        start = tab + 1;
    }
    const std::size_t tab = line.find('\t', start);
    return line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start);
}

}  // namespace quorbel
