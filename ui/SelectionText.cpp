/*
 * Builds spreadsheet-style clipboard text by asking `cell` for each position, row by row: a tab
 * goes between columns, and each row, the last included, ends with a line break.
 */
#include "SelectionText.h"

QString SelectionText(std::int64_t top, int left, std::int64_t bottom, int right,
                      const std::function<QString(std::int64_t row, int column)>& cell)
{
    QString text;
    for (std::int64_t row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left)
                text += QLatin1Char('\t');
            text += cell(row, column);
        }
        text += QLatin1Char('\n');
    }
    return text;
}
