#include "grid/FixedSizeDrag.h"

#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <utility>

TFixedSizeDrag::TFixedSizeDrag(QHeaderView& titles, QHeaderView& labels, QWidget& corner, std::function<void()> resized)
    : QObject(&corner), titles_(titles), labels_(labels), corner_(corner), resized_(std::move(resized))
{
    // The cursor shows the grab zone before any button is down.
    corner.setMouseTracking(true);
    for (QWidget* watched : {titles.viewport(), labels.viewport(), &corner})
        watched->installEventFilter(this);
}

bool TFixedSizeDrag::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (type == QEvent::MouseButtonPress) {
        QHeaderView* sized = SizedAt(watched, mouse->position().toPoint());
        if (mouse->button() != Qt::LeftButton || !sized)
            return false;
        sizing_ = sized;
        pressedAt_ = Along(*sized, mouse->globalPosition());
        pressedSize_ = Size(*sized);
        return true;
    }
    if (type == QEvent::MouseMove && !sizing_)
        ShowCursor(*static_cast<QWidget*>(watched), SizedAt(watched, mouse->position().toPoint()));
    if (!sizing_)
        return false;
    if (type == QEvent::MouseMove)
        Resize(*sizing_, pressedSize_ + Along(*sizing_, mouse->globalPosition()) - pressedAt_);
    else if (mouse->button() == Qt::LeftButton)
        sizing_ = nullptr;
    return true;
}

// The header whose size the line at `point` sets: the label column's for
// the line right of the corner, the title row's for the line below it.
QHeaderView* TFixedSizeDrag::SizedAt(const QObject* watched, const QPoint& point) const
{
    if (watched == titles_.viewport())
        return point.x() < Grip(titles_) ? &labels_ : nullptr;
    if (watched == labels_.viewport())
        return point.y() < Grip(labels_) ? &titles_ : nullptr;
    if (point.x() > corner_.width() - Grip(titles_))
        return &labels_;
    if (point.y() > corner_.height() - Grip(labels_))
        return &titles_;
    return nullptr;
}

int TFixedSizeDrag::Grip(const QHeaderView& header)
{
    return header.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &header);
}

// Measured on the screen: the headers move as the label column or the title
// row changes size.
int TFixedSizeDrag::Along(const QHeaderView& sized, const QPointF& global)
{
    return static_cast<int>(sized.orientation() == Qt::Vertical ? global.x() : global.y());
}

int TFixedSizeDrag::Size(const QHeaderView& sized)
{
    return sized.orientation() == Qt::Vertical ? sized.width() : sized.height();
}

// No smaller than the header's sections may be.
void TFixedSizeDrag::Resize(QHeaderView& sized, int size)
{
    size = std::max(size, sized.minimumSectionSize());
    if (size == Size(sized))
        return;
    if (sized.orientation() == Qt::Vertical)
        sized.setFixedWidth(size);
    else
        sized.setFixedHeight(size);
    resized_();
}

void TFixedSizeDrag::ShowCursor(QWidget& widget, const QHeaderView* sized)
{
    if (sized)
        widget.setCursor(sized->orientation() == Qt::Vertical ? Qt::SplitHCursor : Qt::SplitVCursor);
    else if (widget.testAttribute(Qt::WA_SetCursor))
        widget.unsetCursor();
}
