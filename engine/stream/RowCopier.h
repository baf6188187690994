#pragma once

#include "files/OutputFile.h"
#include "stream/RowCopy.h"
#include "text/ColumnFields.h"
#include "text/LineReader.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Copies the rows of one file into the output through the file's column
// map, as many lines at once as a piece of the file holds (see CopyLines).
// Lines that do not fit that way, longer than a piece of the file or than
// the output buffer, and a last line without a line end, are cut one by one.
class TRowCopier {
public:
    // `columns` holds the table column (from 1) of each file column, or 0;
    // the table has `width` columns from 1 on. Each line ends in `lineEnd`.
    // Given `fill`, the columns the file does not have hold it: such lines
    // are cut one by one.
    TRowCopier(const std::vector<std::int32_t>& columns, std::size_t width, std::string_view lineEnd,
               const std::string* fill = nullptr);
    // The same for a file whose fields `fields` places, no field from
    // `titles` on.
    TRowCopier(TColumnFields fields, std::size_t titles, std::string_view lineEnd);
    TRowCopier(const TRowCopier&) = delete;
    TRowCopier& operator=(const TRowCopier&) = delete;

    // Copies the lines that `reader` has not yet given out and that start
    // before the file's byte `stop`; returns how many.
    std::uint64_t Copy(TLineReader& reader, TOutputBuffer& output, std::uint64_t stop);
    // Copies lines that stand in memory, which end where `lines` ends, and
    // behind which kCopyInSlack bytes are readable.
    void Copy(std::string_view lines, TOutputBuffer& output);

private:
    static const std::int32_t* Resolve(void* self, std::size_t fieldCount);
    void CopyOneLine(TLineReader& reader, TOutputBuffer& output);
    void CopyOneLine(std::string_view line, TOutputBuffer& output);
    std::uint64_t CopyLineByLine(TLineReader& reader, TOutputBuffer& output, std::uint64_t stop);
    void CopyCellByCell(std::string_view line, TOutputBuffer& output);

    const TColumnFields fields_;
    std::vector<std::int32_t> scratch_;
    std::vector<TPlacement> placements_;
    std::vector<std::uint32_t> separators_;
    std::vector<std::string_view> cut_;
    // The line end, and room behind it for a copy in steps of 16 bytes.
    const std::string lineEnd_;
    TRowLayout layout_;
    const std::string* fill_ = nullptr;
    std::vector<std::string_view> cells_;
};

}  // namespace quorbel
