#pragma once

#include <QHeaderView>

// The title row or the label column of the grid: sections drawn by the style,
// their texts placed as the data cells' texts are.
class TGridHeader : public QHeaderView {
    Q_OBJECT

public:
    using QHeaderView::QHeaderView;

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};
