/*
 * Splits tab-separated text into rows at \r, \n or \r\n and cells at tabs; "a\tb\n" gives one row
 * {a, b}, a last line break adding no empty row.
 */
#include "cells/PastedCells.h"

std::vector<std::vector<std::string>> PastedCells(std::string_view text)
{
    std::vector<std::vector<std::string>> rows;
    if (text.empty())
        return rows;
    rows.emplace_back(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\t') {
            rows.back().emplace_back();
        } else if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            if (i + 1 < text.size())
                rows.emplace_back(1);
        } else {
            rows.back().back() += c;
        }
    }
    return rows;
}
