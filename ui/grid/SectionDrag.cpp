#include "grid/SectionDrag.h"

#include <QApplication>
#include <QFrame>
#include <QHeaderView>
#include <QMouseEvent>
#include <QStyle>

#include <algorithm>
#include <cstdlib>

namespace {

constexpr int kScrollMilliseconds = 50;
constexpr int kMarkWidth = 2;
// Pixels past the header's end for each further section a scroll step goes.
constexpr int kPixelsPerSection = 4;

}  // namespace

TSectionDrag::TSectionDrag(QHeaderView& header, TPlaces places)
    : QObject(&header), header_(header), places_(std::move(places)), mark_(new QFrame(header.viewport()))
{
    mark_->setAutoFillBackground(true);
    QPalette palette = mark_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Highlight));
    mark_->setPalette(palette);
    mark_->hide();
    scrolling_.setInterval(kScrollMilliseconds);
    connect(&scrolling_, &QTimer::timeout, this, [this] {
        places_.scroll(ScrollSteps());
        Follow(position_);
    });
    header.viewport()->installEventFilter(this);
}

bool TSectionDrag::eventFilter(QObject*, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    const int position = Along(mouse->position());
    if (type == QEvent::MouseButtonPress) {
        const int section = header_.logicalIndexAt(position);
        if (mouse->button() != Qt::LeftButton || section < 0 || OnHandle(position))
            return false;
        pressed_ = places_.ofSection(section);
        pressedAt_ = position;
        dragging_ = false;
        return true;
    }
    if (!pressed_)
        return false;
    if (type == QEvent::MouseButtonRelease) {
        Finish();
        return true;
    }
    if (dragging_ || std::abs(position - pressedAt_) >= QApplication::startDragDistance()) {
        dragging_ = true;
        Follow(position);
    }
    return true;
}

int TSectionDrag::Along(const QPointF& point) const
{
    return header_.orientation() == Qt::Horizontal ? static_cast<int>(point.x()) : static_cast<int>(point.y());
}

int TSectionDrag::Length() const
{
    return header_.orientation() == Qt::Horizontal ? header_.viewport()->width() : header_.viewport()->height();
}

// The same grab zone the header resizes in: a few pixels either side of the
// line between two sections. The line at the header's start is the corner
// cell's edge, which sizes the headings across (see TFixedSizeDrag).
bool TSectionDrag::OnHandle(int position) const
{
    const int grip = header_.style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, &header_);
    if (position < grip)
        return true;
    const int section = header_.logicalIndexAt(position);
    const int start = header_.sectionViewportPosition(section);
    return position < start + grip || position > start + header_.sectionSize(section) - grip;
}

// Where the section lands if let go here: past the middle of another
// section, at that one's place. Outside the header the view scrolls.
void TSectionDrag::Follow(int position)
{
    position_ = position;
    const int length = Length();
    int section = header_.logicalIndexAt(std::clamp(position, 0, std::max(length - 1, 0)));
    if (section < 0)
        section = header_.count() - 1;
    if (section < 0)
        return;
    const std::int64_t place = places_.ofSection(section);
    const int middle = header_.sectionViewportPosition(section) + header_.sectionSize(section) / 2;
    if (place < *pressed_)
        target_ = position < middle ? place : place + 1;
    else if (place > *pressed_)
        target_ = position > middle ? place : place - 1;
    else
        target_ = place;
    ShowMark();
    if (position < 0 || position >= length)
        scrolling_.start();
    else
        scrolling_.stop();
}

// The further past its end the mouse is held, the faster the view scrolls:
// a row can travel far in a table of millions.
int TSectionDrag::ScrollSteps() const
{
    const int beyond = position_ < 0 ? position_ : position_ - (Length() - 1);
    return (beyond < 0 ? -1 : 1) * (1 + std::abs(beyond) / kPixelsPerSection);
}

// A line at the edge of the section whose place the dragged one takes.
void TSectionDrag::ShowMark()
{
    const std::int64_t section = target_ - places_.ofSection(0);
    if (target_ == *pressed_ || section < 0 || section >= header_.count()) {
        mark_->hide();
        return;
    }
    const int index = static_cast<int>(section);
    int edge = header_.sectionViewportPosition(index);
    if (target_ > *pressed_)
        edge += header_.sectionSize(index);
    edge -= kMarkWidth / 2;
    if (header_.orientation() == Qt::Horizontal)
        mark_->setGeometry(edge, 0, kMarkWidth, header_.viewport()->height());
    else
        mark_->setGeometry(0, edge, header_.viewport()->width(), kMarkWidth);
    mark_->show();
    mark_->raise();
}

void TSectionDrag::Finish()
{
    scrolling_.stop();
    mark_->hide();
    const std::int64_t from = *pressed_;
    pressed_.reset();
    if (dragging_ && target_ != from)
        places_.move(from, target_);
    dragging_ = false;
}
