#pragma once

#include "LoadFiles.h"
#include "TempFolder.h"
#include "table/MergedTable.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// A table with files loaded into it, and ways to look at its whole content.
class TableTest : public testing::Test {
protected:
    // Loads each text as a file of its own, in the order given.
    void Load(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            quorbel::LoadFiles(table, {folder.Write("in" + std::to_string(++fileCount) + ".txt", text)});
    }

    // Row r, columns 0 to ColCount - 1, read cell by cell.
    std::vector<std::string> Row(quorbel::TMergedTable::Index r) const
    {
        std::vector<std::string> cells;
        for (quorbel::TMergedTable::Index c = 0; c < table.ColCount(); ++c)
            cells.push_back(table.Cell(c, r));
        return cells;
    }

    std::vector<std::vector<std::string>> Rows() const
    {
        std::vector<std::vector<std::string>> rows;
        for (quorbel::TMergedTable::Index r = 0; r < table.RowCount(); ++r)
            rows.push_back(Row(r));
        return rows;
    }

    TTempFolder folder;
    quorbel::TMergedTable table;
    int fileCount = 0;
};
