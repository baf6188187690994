/*
 * Simulates mouse drags on a header, in its viewport's coordinates. SectionCentre finds where a
 * section is drawn now, and DragSection presses there, moves in four steps and releases just past
 * the target's middle.
 */
#include "HeaderMouse.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

QPoint SectionCentre(const QHeaderView& header, int section)
{
    const int along = header.sectionViewportPosition(section) + header.sectionSize(section) / 2;
    return header.orientation() == Qt::Horizontal ? QPoint(along, header.height() / 2)
                                                  : QPoint(header.width() / 2, along);
}

void DragSection(QHeaderView& header, int from, int to)
{
    QWidget* port = header.viewport();
    const QPoint start = SectionCentre(header, from);
    // Past the target's middle, where the header decides to put it there.
    const int past = header.sectionSize(to) / 4 * (to > from ? 1 : -1);
    const QPoint end =
        SectionCentre(header, to) + (header.orientation() == Qt::Horizontal ? QPoint(past, 0) : QPoint(0, past));
    QTest::mousePress(port, Qt::LeftButton, {}, start);
    // Several moves with the left button held, so the header sees a drag start and go on rather
    // than a jump.
    for (int step = 1; step <= 4; ++step) {
        QMouseEvent move(QEvent::MouseMove, start + (end - start) * step / 4, port->mapToGlobal(start), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(port, &move);
    }
    QTest::mouseRelease(port, Qt::LeftButton, {}, end);
}
