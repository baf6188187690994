/*
 * Sizes and centres a top-level window inside the available area of the screen it opens on, over
 * its parent when that is shown. The frame margins come from the window when it already has a
 * frame, else from the shown parent, else from style metrics, so placing also works before the
 * window has a frame. PlaceOnScreen puts these together: it shrinks the window to fit, then
 * centres the framed rectangle and clamps it to the area.
 */
#include "desktop/WindowPlacement.h"

#include <QGuiApplication>
#include <QMargins>
#include <QScreen>
#include <QStyle>
#include <QWidget>

#include <algorithm>

namespace {

const QWidget* ShownParent(const QWidget& window)
{
    // Uses the parent's top-level window, and only while that window is visible.
    const QWidget* parent = window.parentWidget() ? window.parentWidget()->window() : nullptr;
    return parent && parent->isVisible() ? parent : nullptr;
}

QMargins MarginsOf(const QWidget& window)
{
    const QRect inner = window.geometry();
    const QRect outer = window.frameGeometry();
    // The distance from the outer frame to the client area on each side; all zero while no frame
    // is known.
    return {inner.left() - outer.left(), inner.top() - outer.top(), outer.right() - inner.right(),
            outer.bottom() - inner.bottom()};
}

int Clamped(int start, int length, int areaStart, int areaLength)
{
    // Keeps a span of the given length inside the area, and pins it to areaStart when it is longer
    // than the area: start 900 with length 300 in 0..1024 gives 724, and length 1200 gives 0.
    return std::max(areaStart, std::min(start, areaStart + areaLength - length));
}

}  // namespace

QMargins FrameOf(const QWidget& window)
{
    const QMargins own = MarginsOf(window);
    if (!own.isNull())
        return own;
    if (const QWidget* parent = ShownParent(window); parent && !MarginsOf(*parent).isNull())
        return MarginsOf(*parent);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    // A guessed frame: the frame width on every side, plus the title bar height on top.
    return {border, title + border, border, border};
}

QSize RoomOnScreen(const QWidget& window)
{
    return OpeningScreen(window)->availableGeometry().size().shrunkBy(FrameOf(window));
}

QScreen* OpeningScreen(const QWidget& window)
{
    if (const QWidget* parent = ShownParent(window))
        return parent->screen();
    return window.screen() ? window.screen() : QGuiApplication::primaryScreen();
}

void PlaceOnScreen(QWidget& window)
{
    const QWidget* parent = ShownParent(window);
    const QRect area = OpeningScreen(window)->availableGeometry();
    const QMargins frame = FrameOf(window);
    // Shrinks the window to the room left after the frame, but never below its minimum size, so on
    // a small screen it can still overflow.
    const QSize fitted = window.size().boundedTo(RoomOnScreen(window)).expandedTo(window.minimumSize());
    if (fitted != window.size())
        window.resize(fitted);
    // The window is centred together with its frame, so the title bar counts when it is fitted.
    QRect outer(QPoint(), fitted.grownBy(frame));
    outer.moveCenter(parent ? parent->frameGeometry().center() : area.center());
    // For a top-level widget, move sets the position of the frame's top-left corner, so the
    // clamped outer corner is passed to it as it is.
    window.move(Clamped(outer.left(), outer.width(), area.left(), area.width()),
                Clamped(outer.top(), outer.height(), area.top(), area.height()));
}
