/*
 * Converts between cell bytes and the text that shows. A cell decodes as UTF-8 when all of it is
 * valid, and otherwise byte by byte through code page 1252. Typed text goes back through the code
 * page when every character has a byte there, and as UTF-8 otherwise. LegibleText decodes one
 * character at a time, so valid UTF-8 and stray bytes can mix.
 */
#include "ByteText.h"

#include "Utf8.h"
#include "Windows1252.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <optional>

namespace {

// A byte-order mark is part of the text, so it must survive the round trip.
constexpr auto kExactUtf8 = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

QChar CodePageCharacter(unsigned char byte)
{
    return QChar(static_cast<char16_t>(quorbel::Windows1252Character(byte)));
}

QString FromCodePage(std::string_view bytes)
{
    // transform then fills every position, one character per byte.
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return CodePageCharacter(static_cast<unsigned char>(byte)); });
    return text;
}

std::optional<char> CodePageByte(QChar c)
{
    // Below 0x80 and from 0xA0 up, the byte equals the code point; only 0x80 to 0x9F need the
    // table.
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF))
        return static_cast<char>(c.unicode());
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte)
        if (quorbel::Windows1252Character(static_cast<unsigned char>(byte)) == c.unicode())
            return static_cast<char>(byte);
    return std::nullopt;
}

std::optional<std::string> ToCodePage(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const std::optional<char> byte = CodePageByte(c);
        // One character without a byte, such as a surrogate half, fails the whole text, so
        // BytesOfText stores all of it as UTF-8.
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

}  // namespace

bool IsUtf8(std::string_view bytes)
{
    return quorbel::IsUtf8(bytes);
}

QString TextOfBytes(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder decoder(QStringConverter::Utf8, kExactUtf8);
    const QString text = decoder.decode(view);
    // Any error, including a sequence cut at the end, sends the whole cell through the code page,
    // so a cell never mixes the two.
    return decoder.hasError() ? FromCodePage(bytes) : text;
}

std::string_view WithoutCutCharacter(std::string_view start)
{
    const std::size_t tail = std::min<std::size_t>(start.size(), 3);
    for (std::size_t back = 1; back <= tail; ++back) {
        const auto byte = static_cast<unsigned char>(start[start.size() - back]);
        if ((byte & 0xC0) == 0x80)
            continue;
        // A lead byte: 110xxxxx starts two bytes, 1110xxxx three, 11110xxx four.
        const std::size_t length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : byte >= 0xC0 ? 2 : 1;
        // For example, x C3 A9 C3 ends in a lead byte that needs 2 bytes with only 1 present, so
        // that byte goes; x C3 A9 is kept.
        return length > back ? start.substr(0, start.size() - back) : start;
    }
    return start;
}

std::string BytesOfText(const QString& text, bool codePage)
{
    if (codePage)
        if (std::optional<std::string> bytes = ToCodePage(text))
            return *std::move(bytes);
    return text.toUtf8().toStdString();
}

QString LegibleText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const auto decoded = quorbel::DecodeUtf8(bytes);
        if (decoded)
            text += QString::fromUcs4(&decoded->codePoint, 1);
        else
            text += CodePageCharacter(static_cast<unsigned char>(bytes.front()));
        bytes.remove_prefix(decoded ? decoded->length : 1);
    }
    return text;
}
