#pragma once

#include "OutputFile.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace quorbel {

// Writes one output line from the fields of one input line: column k of the
// output takes field fieldOfColumn[k], or stays empty where that is -1 or the
// line has no such field. Columns are joined by tabs, the line ends in CR LF.
// The fields must lie in a buffer with kReadPadding readable bytes after it.
inline void WriteMappedRow(const std::vector<std::string_view>& fields, std::span<const std::int32_t> fieldOfColumn,
                           TOutputBuffer& output)
{
    for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
        if (k > 0)
            output.Append('\t');
        // -1 turns into a field number no line has.
        const auto field = static_cast<std::size_t>(fieldOfColumn[k]);
        if (field < fields.size())
            output.AppendPadded(fields[field]);
    }
    output.Append(std::string_view("\r\n"));
}

}  // namespace quorbel
