#include "ByteText.h"

#include "Utf8.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>

namespace {

// A byte-order mark is part of the text, so it must survive the round trip.
constexpr auto kExactUtf8 = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

bool FitsLatin1(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 0xFF; });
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
    return decoder.hasError() ? QString::fromLatin1(view) : text;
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

std::string BytesOfText(const QString& text, bool latin1)
{
    return (latin1 && FitsLatin1(text) ? text.toLatin1() : text.toUtf8()).toStdString();
}

QString LegibleText(std::string_view bytes)
{
    QString text;
    while (!bytes.empty()) {
        const auto decoded = quorbel::DecodeUtf8(bytes);
        const char32_t codePoint = decoded ? decoded->codePoint : static_cast<unsigned char>(bytes.front());
        text += QString::fromUcs4(&codePoint, 1);
        bytes.remove_prefix(decoded ? decoded->length : 1);
    }
    return text;
}
