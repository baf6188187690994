#pragma once

#include "files/OutputFile.h"

#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

namespace quorbel {

// Writes one output line: the cells joined by tabs, ended by `lineEnd`,
// which is CR LF or brings cells of its own before it.
inline void WriteCells(std::span<const std::string_view> cells, TOutputBuffer& output,
                       std::string_view lineEnd = "\r\n")
{
    for (std::size_t c = 0; c < cells.size(); ++c) {
        if (c > 0)
            output.Append('\t');
        output.Append(cells[c]);
    }
    output.Append(lineEnd);
}

// Writes one output line from the fields of one input line: column k of the
// output takes field fieldOfColumn[k], or stays empty where that is -1 or the
// line has no such field. Columns are joined by tabs, the line ends as
// WriteCells ends it.
// The fields must lie in a buffer with kReadPadding readable bytes after it.
//
// Each field lands in at most one column, so the output line is never longer
// than the input line, a tab per column and the line end: with room for that
// made once, every field is copied in steps of kReadPadding bytes without a
// check.
inline void WriteMappedRow(std::string_view line, const std::vector<std::string_view>& fields,
                           std::span<const std::int32_t> fieldOfColumn, TOutputBuffer& output,
                           std::string_view lineEnd = "\r\n")
{
    char* out = output.Reserve(line.size() + fieldOfColumn.size() + lineEnd.size() + kReadPadding);
    if (!out) {
        std::vector<std::string_view> cells;
        for (const std::int32_t field : fieldOfColumn)
            cells.push_back(static_cast<std::size_t>(field) < fields.size() ? fields[field] : std::string_view());
        return WriteCells(cells, output, lineEnd);
    }
    for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
        *out = '\t';
        out += k > 0;
        // -1 turns into a field number no line has.
        const auto field = static_cast<std::size_t>(fieldOfColumn[k]);
        if (field < fields.size()) {
            const std::string_view text = fields[field];
            for (std::size_t i = 0; i < text.size(); i += kReadPadding)
                std::memcpy(out + i, text.data() + i, kReadPadding);
            out += text.size();
        }
    }
    std::memcpy(out, lineEnd.data(), lineEnd.size());
    output.Commit(out + lineEnd.size());
}

}  // namespace quorbel
