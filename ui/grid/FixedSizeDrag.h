#pragma once

#include <QObject>

#include <functional>

class QHeaderView;
class QPoint;
class QPointF;
class QWidget;

// Sizes the title row and the label column, which the grid shows as headers
// of a fixed height and width, by dragging the line below or right of the
// corner cell as the lines between headings size the other rows and columns.
// The grab zone is the header's own around its lines (the style's grip
// margin): before the line in the corner cell, after it in the first title
// or label.
class TFixedSizeDrag : public QObject {
public:
    // `resized` lays the grid out anew for a header's new size.
    TFixedSizeDrag(QHeaderView& titles, QHeaderView& labels, QWidget& corner, std::function<void()> resized);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QHeaderView* SizedAt(const QObject* watched, const QPoint& point) const;
    static int Grip(const QHeaderView& header);
    static int Along(const QHeaderView& sized, const QPointF& global);
    static int Size(const QHeaderView& sized);
    void Resize(QHeaderView& sized, int size);
    static void ShowCursor(QWidget& widget, const QHeaderView* sized);

    QHeaderView& titles_;
    QHeaderView& labels_;
    QWidget& corner_;
    std::function<void()> resized_;
    // The header being sized, where the drag began and its size then.
    QHeaderView* sizing_ = nullptr;
    int pressedAt_ = 0;
    int pressedSize_ = 0;
};
