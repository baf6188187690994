#include "ResultWriter.h"

#include "MappedRow.h"
#include "RowReader.h"
#include "Titles.h"

namespace quorbel {

void WriteTable(const TMergedTable& table, TOutputBuffer& output)
{
    TRowReader rows(table);
    for (TMergedTable::Index r = 0; r < table.RowCount(); ++r) {
        if (const std::optional<std::string_view> line = rows.Line(r)) {
            const TRowReader::TLineFields split = rows.LineFields();
            WriteMappedRow(*line, split.fields, split.fieldOfColumn, output);
        } else {
            const std::span<const std::string_view> cells = rows.Cells(r).subspan(1);
            if (r == 0)
                WriteTitleLine(cells, output);
            else
                WriteCells(cells, output);
        }
    }
    output.Flush();
}

void WriteResult(const TMergedTable& table, const std::string& fileName)
{
    TOutputFile file(fileName);
    file.Write([&table](TOutputBuffer& output) { WriteTable(table, output); });
}

}  // namespace quorbel
