#pragma once

#include <QFont>
#include <QString>

// A font the windows were designed with ("MS Sans Serif", "Courier New",
// "Courier"), at a height in pixels. Where it is not installed, the nearest
// installed face of its kind stands in.
QFont DesignFont(const QString& family, int pixelSize);
