/*
 * Draws one line of cell text, clipped to the cell and inset from its top and left, and picks a
 * palette colour group from a style state.
 */
#include "CellText.h"

#include <QPainter>

namespace {

constexpr int kTextInset = 2;

}  // namespace

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour)
{
    painter.save();
    painter.setPen(colour);
    painter.drawText(cell.adjusted(kTextInset, kTextInset, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     text);
    painter.restore();
}

QPalette::ColorGroup ColourGroup(QStyle::State state)
{
    // Disabled wins, whether or not the window is active.
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}
