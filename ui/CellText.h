#pragma once

#include <QPalette>
#include <QStyle>

class QPainter;
class QRect;
class QString;

// Every cell of the grid, title, label or data, shows its text on one line,
// clipped to the cell, 2 pixels in from the cell's left and top edges.
void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour);

// The palette's colour group for a widget part in the given state.
QPalette::ColorGroup ColourGroup(QStyle::State state);
