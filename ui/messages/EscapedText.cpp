/*
 * Turns bytes into text piece by piece, each piece either an escape appended as Latin-1 or one
 * decoded character.
 */
#include "messages/EscapedText.h"

#include "text/ShownBytes.h"

QString EscapedText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const quorbel::TShownPiece piece = quorbel::TakeShownPiece(bytes);
        if (piece.escaped)
            text += QLatin1String(piece.text.data(), qsizetype(piece.text.size()));
        else
            text += QString::fromUcs4(&piece.character, 1);
    }
    return text;
}
