#pragma once

#include "cells/ByteText.h"

#include <QPalette>
#include <QStyle>

class QPainter;
class QRect;
class QString;

// Every cell of the grid, title, label or data, shows its text on one line,
// clipped to the cell, 2 pixels in from the cell's left and top edges. The
// parts of the text at `muted`, escapes of what would show as nothing, are
// drawn in `mutedColour` (see ShownText).
void DrawCellText(QPainter& painter, const QRect& cell, const QString& text, const QColor& colour,
                  const TTextRanges& muted = {}, const QColor& mutedColour = {});

// The colour of a text's muted parts: between its colour and the background's.
QColor MutedColour(const QColor& text, const QColor& background);

// The palette's colour group for a widget part in the given state.
QPalette::ColorGroup ColourGroup(QStyle::State state);
