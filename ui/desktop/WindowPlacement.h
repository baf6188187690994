#pragma once

#include <QMargins>
#include <QSize>

class QScreen;
class QWidget;

// The screen a window opens on: its parent's when that is shown, else the
// one the window is on, else the primary one.
QScreen* OpeningScreen(const QWidget& window);

// The title bar and borders the window has, or will have once shown: a
// window has none of its own before the window manager first shows it, so
// they are taken from its parent's, or else guessed from the style.
QMargins FrameOf(const QWidget& window);

// The largest size the window may have to show wholly on its screen.
QSize RoomOnScreen(const QWidget& window);

// Puts a window that is about to open wholly on its screen, whatever the
// scale factor: sized down to the screen's free area where it is larger,
// centred on its shown parent, or else on the screen.
void PlaceOnScreen(QWidget& window);
