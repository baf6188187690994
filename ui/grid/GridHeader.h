#pragma once

#include <QHeaderView>
#include <QWidget>

// The title row or the label column of the grid: sections drawn flat on the
// button colour with the grid's lines, their texts placed as the data cells'
// texts are, their escapes muted. A title that nearly matches another
// column's (TMergedTableModel::NearMatchRole) has a mark at its right end, so
// that two columns whose titles look alike do not pass for one another.
class TGridHeader : public QHeaderView {
    Q_OBJECT

public:
    // The mark, drawn in the palette's highlight colour.
    static constexpr QChar kNearMatchMark = QChar(0x2248);  // ≈

    using QHeaderView::QHeaderView;

protected:
    void paintEvent(QPaintEvent* event) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
};

// The cell where the title row and the label column meet, drawn as their
// headings are. It lies over the table view's own corner button, which the
// style draws as a raised button.
class TGridCorner : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent* event) override;
};
