#pragma once

#include <QHeaderView>
#include <QPoint>

// The middle of a heading's section, in its header's viewport.
QPoint SectionCentre(const QHeaderView& header, int section);

// Drags a heading the way the mouse does, from one section onto another.
void DragSection(QHeaderView& header, int from, int to);
