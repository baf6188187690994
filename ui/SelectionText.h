#pragma once

#include <QString>

class QAbstractItemModel;
class QItemSelection;

// The cells of the rectangle a selection spans as tab-separated text, one
// line per row, the way spreadsheets put a range on the clipboard.
QString SelectionText(const QAbstractItemModel& model, const QItemSelection& selection);
