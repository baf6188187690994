/*
 * Turns bytes into display text: each valid UTF-8 character other than a control character shows
 * as itself, and every other byte shows as \x and two hex digits.
 */
#include "EscapedText.h"

#include "Utf8.h"

namespace {

bool IsControl(char32_t c)
{
    return c < 0x20 || c == 0x7F;
}

QString Escape(unsigned char byte)
{
    static const char kDigits[] = "0123456789ABCDEF";
    return QStringLiteral("\\x") + QLatin1Char(kDigits[byte >> 4]) + QLatin1Char(kDigits[byte & 0xF]);
}

}  // namespace

QString EscapedText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const auto decoded = quorbel::DecodeUtf8(bytes);
        if (decoded && !IsControl(decoded->codePoint))
            text += QString::fromUcs4(&decoded->codePoint, 1);
        else
            text += Escape(static_cast<unsigned char>(bytes.front()));
        // An undecodable byte moves on by one, so the next byte is tried as the start of a
        // character.
        bytes.remove_prefix(decoded ? decoded->length : 1);
    }
    return text;
}
