/*
 * Builds a QFont for a family name at a pixel height, with a list of look-alike families after it,
 * so that the first installed one is used.
 */
#include "desktop/DesignFont.h"

#include <QStringList>

QFont DesignFont(const QString& family, int pixelSize)
{
    static const QStringList sansSerif{"Microsoft Sans Serif", "Liberation Sans", "Nimbus Sans", "Arial",
                                       "DejaVu Sans"};
    static const QStringList monospace{"Courier New", "Liberation Mono", "Nimbus Mono PS", "Courier 10 Pitch",
                                       "DejaVu Sans Mono"};
    // Any name starting with "Courier", such as "Courier" or "Courier New", gets the monospace
    // list and the typewriter hint; every other name gets the sans-serif ones.
    const bool courier = family.startsWith(QLatin1String("Courier"));
    QFont font;
    font.setFamilies(QStringList{family} + (courier ? monospace : sansSerif));
    font.setStyleHint(courier ? QFont::TypeWriter : QFont::SansSerif);
    font.setPixelSize(pixelSize);
    return font;
}
