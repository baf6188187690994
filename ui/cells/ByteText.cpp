#include "cells/ByteText.h"

#include "text/Utf8.h"
#include "text/Windows1252.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// A byte-order mark is part of the text, so it must survive the round trip.
constexpr auto kExactUtf8 = QStringConverter::Flag::Stateless | QStringConverter::Flag::ConvertInitialBom;

std::optional<QString> FromUtf8(std::string_view bytes)
{
    const QByteArrayView view(bytes.data(), qsizetype(bytes.size()));
    QStringDecoder decoder(QStringConverter::Utf8, kExactUtf8);
    QString text = decoder.decode(view);
    if (decoder.hasError())
        return std::nullopt;
    return text;
}

QChar CodePageCharacter(unsigned char byte)
{
    return QChar(static_cast<char16_t>(quorbel::Windows1252Character(byte)));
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
    if (c.unicode() < 0x80 || (c.unicode() >= 0xA0 && c.unicode() <= 0xFF))
        return static_cast<char>(c.unicode());
    for (unsigned byte = 0x80; byte <= 0x9F; ++byte)
        if (quorbel::Windows1252Character(static_cast<unsigned char>(byte)) == c.unicode())
            return static_cast<char>(byte);
    return std::nullopt;
}

// Shows as nothing, or only moves or hides the characters around it.
bool ShowsAsNothing(char32_t c)
{
    if (c < 0xA0)
        return c < 0x20 || c >= 0x7F;
    // Zero-width non-joiner and joiner: they choose how their neighbours
    // join, in Arabic, in Indic scripts and in emoji of several people.
    if (c == 0x200C || c == 0x200D)
        return false;
    switch (QChar::category(c)) {
    case QChar::Other_Control:
    case QChar::Other_Format:
    case QChar::Separator_Line:
    case QChar::Separator_Paragraph:
        return true;
    default:
        return false;
    }
}

// A surrogate may: its pair is looked at whole.
bool ShowsAsNothing(QChar c)
{
    // Most characters of most cells, without looking up their category.
    if (c.unicode() >= 0x20 && c.unicode() < 0x7F)
        return false;
    return c.isSurrogate() || ShowsAsNothing(char32_t{c.unicode()});
}

void AppendHex(QString& text, char prefix, char32_t value, int digits)
{
    static const char kDigits[] = "0123456789ABCDEF";
    text += QLatin1Char('\\');
    text += QLatin1Char(prefix);
    for (int digit = digits - 1; digit >= 0; --digit)
        text += QLatin1Char(kDigits[(value >> (4 * digit)) & 0xF]);
}

// A control character as its bytes, as messages show it (EscapedText), and
// any other as its code point.
void AppendEscape(TShownText& shown, char32_t c)
{
    const qsizetype start = shown.text.size();
    if (c < 0x80) {
        AppendHex(shown.text, 'x', c, 2);
    } else if (c < 0xA0) {
        AppendHex(shown.text, 'x', 0xC0 | (c >> 6), 2);
        AppendHex(shown.text, 'x', 0x80 | (c & 0x3F), 2);
    } else if (c <= 0xFFFF) {
        AppendHex(shown.text, 'u', c, 4);
    } else {
        AppendHex(shown.text, 'U', c, 8);
    }
    shown.escapes.push_back({start, shown.text.size() - start});
}

// Whether all bytes are printable ASCII, as those of most cells are: then
// they are the text, and nothing is escaped. Eight bytes at a time, where a
// byte outside sets its top bit in `outside` (and may set the next byte's,
// through a carry, but only where one already did).
bool AllPrintableAscii(std::string_view bytes)
{
    constexpr std::uint64_t kOnes = 0x0101010101010101;
    constexpr std::uint64_t kTops = 0x8080808080808080;
    std::uint64_t outside = 0;
    std::size_t at = 0;
    for (; at + 8 <= bytes.size(); at += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + at, 8);
        // Below 0x20; from 0x80 on; 0x7F and on.
        outside |= ((word - 0x20 * kOnes) & ~word) | word | (word + kOnes);
    }
    for (; at < bytes.size(); ++at) {
        const auto byte = static_cast<unsigned char>(bytes[at]);
        outside |= byte < 0x20 || byte >= 0x7F ? kTops : 0;
    }
    return (outside & kTops) == 0;
}

// Whether any byte read in the code page shows as nothing, looked at as
// AllPrintableAscii looks: the controls, DEL, the five bytes the code page
// leaves out and the soft hyphen.
bool AnyShowsAsNothing(std::string_view bytes)
{
    bool any = false;
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        any |= b < 0x20 || b == 0x7F || b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D || b == 0xAD;
    }
    return any;
}

// Every character of UTF-8 text, those that show as nothing escaped.
TShownText EscapedUtf8(QString text)
{
    if (std::none_of(text.cbegin(), text.cend(), [](QChar c) { return ShowsAsNothing(c); }))
        return {std::move(text), {}};
    TShownText shown;
    shown.text.reserve(text.size() + 16);
    for (qsizetype i = 0; i < text.size(); ++i) {
        char32_t c = text[i].unicode();
        qsizetype length = 1;
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text[i], text[i + 1]);
            length = 2;
        }
        if (!ShowsAsNothing(c))
            shown.text.append(text.constData() + i, length);
        else
            AppendEscape(shown, c);
        i += length - 1;
    }
    return shown;
}

// Every byte as its code page character, the escaped ones as bytes.
TShownText EscapedCodePage(std::string_view bytes)
{
    if (!AnyShowsAsNothing(bytes))
        return {FromCodePage(bytes), {}};
    TShownText shown;
    shown.text.reserve(qsizetype(bytes.size()));
    for (const char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        const char32_t c = quorbel::Windows1252Character(value);
        if (ShowsAsNothing(c)) {
            const qsizetype start = shown.text.size();
            AppendHex(shown.text, 'x', value, 2);
            shown.escapes.push_back({start, 4});
        } else {
            shown.text += QChar(static_cast<char16_t>(c));
        }
    }
    return shown;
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

QString TextOfBytes(std::string_view bytes)
{
    std::optional<QString> text = FromUtf8(bytes);
    return text ? *std::move(text) : FromCodePage(bytes);
}

TShownText ShownText(std::string_view bytes)
{
    if (AllPrintableAscii(bytes))
        return {QString::fromLatin1(bytes.data(), qsizetype(bytes.size())), {}};
    std::optional<QString> text = FromUtf8(bytes);
    return text ? EscapedUtf8(*std::move(text)) : EscapedCodePage(bytes);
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
