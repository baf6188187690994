#include "ByteText.h"

#include "Utf8.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <iterator>
#include <optional>

namespace {

// A byte-order mark is part of the text, so it must survive the round trip.
constexpr auto kExactUtf8 = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

// Bytes 0x80 to 0x9F; the rest are Latin-1.
constexpr char16_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

QChar CodePageCharacter(unsigned char byte)
{
    return byte >= 0x80 && byte <= 0x9F ? QChar(kWindows1252[byte - 0x80]) : QChar(byte);
}

QString FromCodePage(std::string_view bytes)
{
    QString text(qsizetype(bytes.size()), Qt::Uninitialized);
    std::transform(bytes.begin(), bytes.end(), text.begin(),
                   [](char byte) { return CodePageCharacter(static_cast<unsigned char>(byte)); });
    return text;
}

std::optional<char> CodePageByte(QChar c)
{
    if (c.unicode() <= 0xFF && (c.unicode() < 0x80 || c.unicode() > 0x9F))
        return static_cast<char>(c.unicode());
    const auto* found = std::find(std::begin(kWindows1252), std::end(kWindows1252), c.unicode());
    if (found == std::end(kWindows1252))
        return std::nullopt;
    return static_cast<char>(0x80 + (found - std::begin(kWindows1252)));
}

std::optional<std::string> ToCodePage(const QString& text)
{
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        const std::optional<char> byte = CodePageByte(c);
        if (!byte)
            return std::nullopt;
        bytes += *byte;
    }
    return bytes;
}

}  // namespace

bool IsUtf8(std::string_view bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, kExactUtf8);
    const QString ignored = decoder.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
    return !decoder.hasError();
}

QString TextOfBytes(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder decoder(QStringConverter::Utf8, kExactUtf8);
    const QString text = decoder.decode(view);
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
