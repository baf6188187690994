#include "ResultWriter.h"

#include "MappedRow.h"

namespace quorbel {

void WriteTable(const TMergedTable& table, TOutputBuffer& output)
{
    std::vector<std::string_view> cells;
    TMergedTable::TRowScratch scratch;
    TMergedTable::TLineMaps maps;
    std::string_view line;
    const TColumnFields* fields = nullptr;
    for (TMergedTable::Index r = 0; r < table.RowCount(); ++r) {
        if (r > 0 && table.RowLine(r, line, fields, maps)) {
            SplitFields(line, scratch.fields);
            WriteMappedRow(line, scratch.fields, fields->ForLine(FieldCount(scratch.fields), scratch.fieldOfId),
                           output);
            continue;
        }
        table.RowCells(r, cells, scratch);
        WriteCells(std::span(cells).subspan(1), output);
    }
    output.Flush();
}

void WriteResult(const TMergedTable& table, const std::string& fileName)
{
    TOutputFile file(fileName);
    file.Write([&table](TOutputBuffer& output) { WriteTable(table, output); });
}

}  // namespace quorbel
