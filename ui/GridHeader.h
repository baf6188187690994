#pragma once

#include <QHeaderView>

// The title row or the label column of the grid: sections drawn by the style,
// their texts placed as the data cells' texts are, their escapes muted. A
// title that nearly matches another column's (TMergedTableModel::NearMatchRole)
// has a mark at its right end, so that two columns whose titles look alike
// do not pass for one another.
class TGridHeader : public QHeaderView {
    Q_OBJECT

public:
    // The mark, drawn in the palette's highlight colour.
    static constexpr QChar kNearMatchMark = QChar(0x2248);  // ≈

    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
