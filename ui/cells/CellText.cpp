#include "cells/CellText.h"

#include <QPainter>
#include <QTextLayout>

namespace {

constexpr int kTextInset = 2;
constexpr Qt::Alignment kAlignment = Qt::AlignLeft | Qt::AlignTop;

// A text with parts in another colour, laid out as drawText lays out one of a
// single colour: on one line from the area's top left corner, in the
// painter's font and direction.
void DrawWithMutedParts(QPainter& painter, const QRect& area, const QString& text, const TTextRanges& muted,
                        const QColor& mutedColour)
{
    QTextLayout layout(text, painter.font(), painter.device());
    QTextOption option(kAlignment);
    option.setWrapMode(QTextOption::NoWrap);
    option.setTextDirection(painter.layoutDirection());
    layout.setTextOption(option);
    QList<QTextLayout::FormatRange> formats;
    formats.reserve(muted.size());
    for (const TTextRange& range : muted) {
        QTextLayout::FormatRange format;
        format.start = static_cast<int>(range.start);
        format.length = static_cast<int>(range.length);
        format.format.setForeground(mutedColour);
        formats.push_back(format);
    }
    layout.setFormats(formats);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(area.width());
    layout.endLayout();
    painter.setClipRect(area, Qt::IntersectClip);
    layout.draw(&painter, area.topLeft());
}

}  // namespace

void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour,
                  const TTextRanges& muted, const QColor& mutedColour)
{
    painter.save();
    painter.setPen(colour);
    const QRect area = cell.adjusted(kTextInset, kTextInset, 0, 0);
    if (muted.isEmpty())
        painter.drawText(area, kAlignment | Qt::TextSingleLine, text);
    else
        DrawWithMutedParts(painter, area, text, muted, mutedColour);
    painter.restore();
}

QColor MutedColour(const QColor& text, const QColor& background)
{
    // Two fifths of the way to the background: plainly lighter than the
    // text on a light background (darker on a dark one), and still legible
    // (black on white becomes #666666, 5.7 : 1).
    const auto between = [](int a, int b) { return (3 * a + 2 * b) / 5; };
    return QColor(between(text.red(), background.red()), between(text.green(), background.green()),
                  between(text.blue(), background.blue()));
}

QPalette::ColorGroup ColourGroup(QStyle::State state)
{
    if (!(state & QStyle::State_Enabled))
        return QPalette::Disabled;
    return (state & QStyle::State_Active) ? QPalette::Active : QPalette::Inactive;
}
