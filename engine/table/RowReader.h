#pragma once

#include "table/MergedTable.h"
#include "text/ColumnFields.h"
#include "text/Fields.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Reads the rows of a table one after another, for whatever goes through
// many of them: the writer, the find. A row is read as its cells or, where it
// shows a loaded line just as it was loaded, as that line and its fields,
// which are cut only when asked for. What a read gives stays valid until the
// next one or a change of the table; the reader itself may be kept across
// changes, and reads the table as it is then.
class TRowReader {
public:
    using Index = TMergedTable::Index;

    explicit TRowReader(const TMergedTable& table) : TRowReader(table, table.RowOrder()) {}
    // Reads the rows in `order`, one of the table's: those a filter hides too.
    TRowReader(const TMergedTable& table, const TRowOrder& order) : table_(table), order_(order) {}

    // Every cell of row r, columns 0 to ColCount - 1; none outside the table.
    std::span<const std::string_view> Cells(Index r);

    // The cells of row r from column 1 on, as Cells gives them.
    std::span<const std::string_view> DataCells(Index r);
    // The cell (c, r); empty outside the table.
    std::string_view Cell(Index r, Index c);

    // The name of the file that data row r came from, as given; empty for
    // rows from no file.
    std::string_view FileName(Index r) const;

    // The line that data row r was loaded from, where every column from 1 on
    // shows one of its fields or nothing: no edit, and no label column moved
    // in among the data. Nothing for other rows.
    std::optional<std::string_view> Line(Index r);

    // Readies the files for reading many of their lines out of order, as
    // the rows of a sorted table are (see TTextFile::IndexEveryLine).
    void IndexEveryLine() const;

    // Brings the line of row r towards the processor, for a read soon after.
    void PrefetchLine(Index r) const;

    // The fields of the line Line gave last, and for each column from 1 on
    // which of them it shows, -1 for none.
    struct TLineFields {
        const std::vector<std::string_view>& fields;
        std::span<const std::int32_t> fieldOfColumn;
    };
    TLineFields LineFields()
    {
        SplitFields(line_, fields_);
        return {fields_, lineColumns_->ForLine(FieldCount(fields_), fieldOfId_)};
    }

    // Rows `first` to `end` - 1 as runs in their order, for going through
    // them fast. The rows of a run with a file are consecutive lines of that
    // file, from firstLine on, each shown as it was loaded (as Line would
    // give it), with their fields in the columns that `fields` says from
    // column 1 on. Runs without a file hold rows to be read one by one, by
    // Line or Cells. Valid until the table changes.
    struct TRowRun {
        Index first;
        Index end;
        const TTextFile* file;
        std::uint64_t firstLine;
        const TColumnFields* fields;
    };
    std::vector<TRowRun> RowRuns(Index first, Index end);

private:
    // Written out here, as they run for every row and mostly find nothing to do.
    void FollowLayout()
    {
        if (layout_ != table_.layout_)
            ForgetLayout();
    }
    const TColumnFields& ColumnsOfSegment(std::size_t segment)
    {
        if (segment >= columnsBySegment_.size() || !columnsBySegment_[segment])
            GatherColumns(segment);
        return *columnsBySegment_[segment];
    }
    Index RowCount() const { return static_cast<Index>(order_.Count()) + 1; }
    TMergedTable::TRowRef Row(Index r) const
    {
        return TMergedTable::TRowRef(order_.At(static_cast<std::uint64_t>(r - 1)));
    }
    void ForgetLayout();
    void GatherColumns(std::size_t segment);
    void AddRowRuns(Index first, const TRowOrder::TRun& run, const std::vector<std::uint64_t>& editedRows,
                    std::vector<TRowRun>& runs);

    const TMergedTable& table_;
    const TRowOrder& order_;
    std::vector<std::string_view> cells_;
    std::vector<std::string_view> fields_;
    std::vector<std::string_view> dataCells_;
    std::vector<std::int32_t> fieldOfId_;
    std::string label_;
    std::string_view line_;
    const TColumnFields* lineColumns_ = nullptr;

    // Worked out once per block for the columns' order when first needed,
    // and dropped when that order changes.
    std::optional<std::uint64_t> layout_;
    std::vector<std::optional<TColumnFields>> columnsBySegment_;
    // Labels or file names among the data columns: no row then shows its
    // line as loaded.
    bool labelsAmongData_ = false;
    // The line Line gave last, from whose start the next one of its file is
    // found.
    std::size_t lastSegment_ = SIZE_MAX;
    std::uint64_t lastLine_ = 0;
    std::uint64_t lastStart_ = 0;
};

}  // namespace quorbel
