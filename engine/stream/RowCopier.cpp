#include "stream/RowCopier.h"

#include "text/Fields.h"
#include "text/LineBreaks.h"
#include "text/MappedRow.h"
#include "titles/Titles.h"

#include <algorithm>

namespace quorbel {

namespace {

// An unread line this long is cut on its own rather than looked at again
// each time the next piece of the file is read behind it.
constexpr std::size_t kLongLine = std::size_t{256} << 10;

// Whether every field below `titles` stands in the column of its own number.
bool FieldsInPlace(std::span<const std::int32_t> fieldOfColumn, std::size_t titles)
{
    if (titles > fieldOfColumn.size())
        return false;
    for (std::size_t k = 0; k < titles; ++k) {
        if (fieldOfColumn[k] != static_cast<std::int32_t>(k))
            return false;
    }
    return true;
}

// Where each field of a line that has them all is placed, in column order.
std::vector<TPlacement> Placements(std::span<const std::int32_t> fieldOfColumn)
{
    std::vector<TPlacement> placements;
    for (const std::int32_t field : fieldOfColumn) {
        if (field >= 0)
            placements.push_back({field, 0});
        if (!placements.empty())
            ++placements.back().tabsAfter;
    }
    // The last column's tab is the line end.
    if (!placements.empty())
        --placements.back().tabsAfter;
    return placements;
}

std::size_t LeadingTabs(std::span<const std::int32_t> fieldOfColumn)
{
    std::size_t tabs = 0;
    while (tabs < fieldOfColumn.size() && fieldOfColumn[tabs] < 0)
        ++tabs;
    return tabs;
}

}  // namespace

TRowCopier::TRowCopier(const std::vector<std::int32_t>& columns, std::size_t width, std::string_view lineEnd,
                       const std::string* fill)
    : TRowCopier(FieldOfColumn(columns, width), columns.size(), lineEnd)
{
    fill_ = fill;
}

TRowCopier::TRowCopier(TColumnFields fields, std::size_t titles, std::string_view lineEnd)
    : fields_(std::move(fields)), placements_(Placements(fields_.Last())),
      lineEnd_(std::string(lineEnd) + std::string(16, '\0')),
      layout_{fields_.Last().data(),
              fields_.Size(),
              LeadingTabs(fields_.Last()),
              placements_.data(),
              placements_.size(),
              std::all_of(placements_.begin(), placements_.end(), [](TPlacement p) { return p.tabsAfter <= 16; }),
              titles,
              FieldsInPlace(fields_.Last(), titles),
              fields_.SharedReach(),
              &Resolve,
              this,
              lineEnd_.data(),
              lineEnd.size()}
{
    separators_.resize(SeparatorListSize(layout_));
}

const std::int32_t* TRowCopier::Resolve(void* self, std::size_t fieldCount)
{
    auto& copier = *static_cast<TRowCopier*>(self);
    return copier.fields_.ForLine(fieldCount, copier.scratch_).data();
}

void TRowCopier::CopyOneLine(TLineReader& reader, TOutputBuffer& output)
{
    std::string_view line;
    reader.NextLine(line);
    CopyOneLine(line, output);
}

void TRowCopier::CopyOneLine(std::string_view line, TOutputBuffer& output)
{
    // One field past the titles tells whether the last titled field is the line's last.
    SplitFields(line, cut_, layout_.titles + 1);
    WriteMappedRow(line, cut_, fields_.ForLine(FieldCount(cut_), scratch_), output,
                   std::string_view(lineEnd_.data(), layout_.lineEndSize));
}

// A column the file does not have shows the fill; one that it has but a
// short line leaves out stays empty.
void TRowCopier::CopyCellByCell(std::string_view line, TOutputBuffer& output)
{
    SplitFields(line, cut_, layout_.titles + 1);
    const std::span<const std::int32_t> fieldOfColumn = fields_.ForLine(FieldCount(cut_), scratch_);
    cells_.clear();
    for (std::size_t k = 0; k < fieldOfColumn.size(); ++k) {
        const auto field = static_cast<std::size_t>(fieldOfColumn[k]);
        if (fields_.Last()[k] < 0)
            cells_.push_back(*fill_);
        else
            cells_.push_back(field < cut_.size() ? cut_[field] : std::string_view());
    }
    WriteCells(cells_, output, std::string_view(lineEnd_.data(), layout_.lineEndSize));
}

std::uint64_t TRowCopier::CopyLineByLine(TLineReader& reader, TOutputBuffer& output, std::uint64_t stop)
{
    std::uint64_t rows = 0;
    std::string_view line;
    for (; reader.Offset() < stop && reader.NextLine(line); ++rows)
        CopyCellByCell(line, output);
    return rows;
}

std::uint64_t TRowCopier::Copy(TLineReader& reader, TOutputBuffer& output, std::uint64_t stop)
{
    if (fill_)
        return CopyLineByLine(reader, output, stop);
    std::uint64_t rows = 0;
    while (reader.Offset() < stop) {
        const char* inEnd = reader.Begin() + std::min<std::size_t>(reader.End() - reader.Begin(), kLargestCopy);
        // A CR that ends what is read may be the first half of a CR LF.
        if ((inEnd != reader.End() || !reader.AtEnd()) && inEnd != reader.Begin() && inEnd[-1] == '\r')
            --inEnd;
        const TCopied copied = CopyLines(layout_, reader.Begin(), inEnd, stop - reader.Offset(), output.FreeBegin(),
                                         output.FreeEnd(), separators_.data());
        reader.TakeTo(copied.in);
        output.Commit(copied.out);
        rows += copied.lines;
        const bool unreadLine = reader.Begin() != reader.End();
        if (reader.Offset() >= stop) {
            break;
        } else if (copied.outputFull && !output.Empty()) {
            output.Flush();
        } else if (copied.outputFull || (unreadLine && reader.AtEnd())
                   || static_cast<std::size_t>(reader.End() - reader.Begin()) >= kLongLine) {
            CopyOneLine(reader, output);
            ++rows;
        } else if (reader.AtEnd()) {
            break;
        } else {
            reader.ReadMore();
        }
    }
    return rows;
}

void TRowCopier::Copy(std::string_view lines, TOutputBuffer& output)
{
    const char* in = lines.data();
    const char* const end = lines.data() + lines.size();
    while (in != end) {
        const char* inEnd = in + std::min<std::size_t>(end - in, kLargestCopy);
        // A CR that ends what the copy sees may be the first half of a CR LF,
        // and the copy would look past the end for its LF.
        if (inEnd[-1] == '\r')
            --inEnd;
        const TCopied copied = CopyLines(layout_, in, inEnd, static_cast<std::size_t>(inEnd - in), output.FreeBegin(),
                                         output.FreeEnd(), separators_.data());
        output.Commit(copied.out);
        in = copied.in;
        if (copied.outputFull && !output.Empty()) {
            output.Flush();
        } else if (copied.lines == 0 && in != end) {
            // Longer than the output buffer, the copy's reach, or without a
            // line end of its own.
            const char* lineBreak = FindLineBreak(in, end);
            CopyOneLine(std::string_view(in, static_cast<std::size_t>(lineBreak - in)), output);
            in = lineBreak == end ? end : AfterLineBreak(lineBreak, end);
        }
    }
}

}  // namespace quorbel
