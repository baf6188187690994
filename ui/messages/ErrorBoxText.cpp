/*
 * Builds the error box's title from the program's path and its text from a message, which
 * ErrorBoxText ends with a full stop and escapes.
 */
#include "messages/ErrorBoxText.h"

#include "messages/EscapedText.h"

#include <QFileInfo>

#include <string>

QString ApplicationTitle(const QString& programFile)
{
    const QString name = QFileInfo(programFile).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1).toUpper() + name.mid(1).toLower();
}

QString ErrorBoxText(std::string_view message)
{
    std::string text(message);
    // Unsigned, so a last UTF-8 byte (above 0x7F) also gets a ".".
    if (!text.empty() && static_cast<unsigned char>(text.back()) > '.')
        text += '.';
    return EscapedText(text);
}
