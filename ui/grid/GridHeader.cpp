#include "grid/GridHeader.h"

#include "cells/CellText.h"
#include "grid/MergedTableModel.h"

#include <QFont>
#include <QPainter>
#include <QStyleOptionHeaderV2>

namespace {

constexpr int kMarkInset = 3;

// A heading's cell: flat, with the grid's lines on its right and bottom
// edges, where the data cells below and beside it have theirs.
void DrawHeadingCell(QPainter& painter, const QRect& cell, const QStyleOption& option, const QWidget& widget)
{
    const auto lines = static_cast<QRgb>(widget.style()->styleHint(QStyle::SH_Table_GridLineColor, &option, &widget));
    painter.fillRect(cell, option.palette.color(ColourGroup(option.state), QPalette::Button));
    painter.setPen(QColor::fromRgba(lines));
    painter.drawLine(cell.topRight(), cell.bottomRight());
    painter.drawLine(cell.bottomLeft(), cell.bottomRight());
}

// Draws the near-match mark at the right end of a section, as high as the
// section's text; gives the room it leaves the text.
QRect DrawNearMatchMark(QPainter& painter, const QRect& section, const QColor& colour)
{
    const QString mark(TGridHeader::kNearMatchMark);
    painter.save();
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    const int width = painter.fontMetrics().horizontalAdvance(mark);
    const int left = section.right() - kMarkInset - width + 1;
    // DrawCellText puts it 2 pixels in, and may draw on into the inset.
    DrawCellText(painter, QRect(left - 2, section.top(), section.right() - left + 3, section.height()), mark, colour);
    painter.restore();
    return section.adjusted(0, 0, -(kMarkInset + width + kMarkInset), 0);
}

}  // namespace

// Past the last heading the grid's background shows, as it does past the
// last row and column of cells, where the style would paint a grey strip.
void TGridHeader::paintEvent(QPaintEvent* event)
{
    QHeaderView::paintEvent(event);
    QRect past = viewport()->rect();
    const int end = length() - offset();
    if (orientation() == Qt::Horizontal)
        past.setLeft(end);
    else
        past.setTop(end);
    if (!past.isEmpty())
        QPainter(viewport()).fillRect(past, palette().color(QPalette::Base));
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 section;
    initStyleOption(&section);
    initStyleOptionForIndex(&section, logicalIndex);
    DrawHeadingCell(*painter, rect, section, *this);
    const QString& text = section.text;
    const QPalette::ColorGroup group = ColourGroup(section.state);
    const QColor colour = section.palette.color(group, QPalette::ButtonText);
    // Both looked up in what the model worked out before, when the titles
    // changed; escapes only where the text has a backslash.
    const QRect textArea = model()->headerData(logicalIndex, orientation(), TMergedTableModel::NearMatchRole).toBool()
        ? DrawNearMatchMark(*painter, rect, section.palette.color(group, QPalette::Highlight))
        : rect;
    const TTextRanges escapes = text.contains(QLatin1Char('\\'))
        ? model()->headerData(logicalIndex, orientation(), TMergedTableModel::EscapesRole).value<TTextRanges>()
        : TTextRanges();
    DrawCellText(*painter, textArea, text, colour, escapes,
                 MutedColour(colour, section.palette.color(group, QPalette::Button)));
}

void TGridCorner::paintEvent(QPaintEvent*)
{
    QStyleOption corner;
    corner.initFrom(this);
    QPainter painter(this);
    DrawHeadingCell(painter, rect(), corner, *this);
}
