#include "GridHeader.h"

#include "CellText.h"

#include <QPainter>
#include <QStyleOptionHeaderV2>

#include <utility>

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
    DrawCellText(*painter, rect, text, section.palette.color(ColourGroup(section.state), QPalette::ButtonText));
}
