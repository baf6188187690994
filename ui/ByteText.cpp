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
