#include "GridHeader.h"

#include "CellText.h"
#include "MergedTableModel.h"

#include <QFont>
#include <QPainter>
#include <QStyleOptionHeaderV2>

#include <utility>

namespace {

constexpr int kMarkInset = 3;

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

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    if (!rect.isValid())
        return;
    QStyleOptionHeaderV2 section;
    initStyleOption(&section);
    initStyleOptionForIndex(&section, logicalIndex);
    section.rect = rect;
    const QString text = std::exchange(section.text, QString());
    // The style leaves the painter clipped to nothing when it was not clipped
    // before.
    painter->save();
    style()->drawControl(QStyle::CE_Header, &section, painter, this);
    painter->restore();
    const QPalette::ColorGroup group = ColourGroup(section.state);
    const QColor colour = section.palette.color(group, QPalette::ButtonText);
    // Both looked up in what the model worked out before, when the titles
    // changed; escapes only where the text has a backslash.
    const QRect textArea =
        model()->headerData(logicalIndex, orientation(), TMergedTableModel::NearMatchRole).toBool()
            ? DrawNearMatchMark(*painter, rect, section.palette.color(group, QPalette::Highlight))
            : rect;
    const TTextRanges escapes =
        text.contains(QLatin1Char('\\'))
            ? model()->headerData(logicalIndex, orientation(), TMergedTableModel::EscapesRole).value<TTextRanges>()
            : TTextRanges();
    DrawCellText(*painter, textArea, text, colour, escapes,
                 MutedColour(colour, section.palette.color(group, QPalette::Button)));
}
