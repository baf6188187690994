#include "SelectionText.h"

#include <QAbstractItemModel>
#include <QItemSelection>

#include <algorithm>
#include <climits>

QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection)
{
    int top = INT_MAX, left = INT_MAX, bottom = -1, right = -1;
    for (const QItemSelectionRange& range : selection) {
        top = std::min(top, range.top());
        left = std::min(left, range.left());
        bottom = std::max(bottom, range.bottom());
        right = std::max(right, range.right());
    }
    QString text;
    for (int row = top; row <= bottom; ++row) {
        for (int column = left; column <= right; ++column) {
            if (column > left)
                text += QLatin1Char('\t');
            text += model.index(row, column).data(Qt::EditRole).toString();
        }
        text += QLatin1Char('\n');
    }
    return text;
}
