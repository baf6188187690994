#pragma once

#include <QString>

#include <cstdint>
#include <functional>

// The cells of a rectangle, rows `top` to `bottom` and columns `left` to
// `right`, as tab-separated text, one line per row, the way spreadsheets put
// a range on the clipboard.
QString SelectionText(std::int64_t top, int left, std::int64_t bottom, int right,
                      const std::function<QString(std::int64_t row, int column)>& cell);
