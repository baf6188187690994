#include "TextTable.h"

#include "Utf8.h"

#include <wchar.h>

#include <algorithm>
#include <cstdio>
#include <utility>

namespace {

constexpr char32_t kNoBreakSpace = 0xA0;
constexpr char32_t kByteOrderMark = 0xFEFF;

bool IsControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

std::string Escape(const char* format, unsigned value)
{
    char escape[8];
    std::snprintf(escape, sizeof escape, format, value);
    return escape;
}

// The next piece of `text` as shown: one character, or its escape.
TShownText NextPiece(std::string_view& text)
{
    const auto decoded = quorbel::DecodeUtf8(text);
    if (!decoded || IsControl(decoded->codePoint)) {
        const auto byte = static_cast<unsigned char>(text.front());
        text.remove_prefix(1);
        return {Escape("\\x%02X", byte), 4};
    }
    const std::string_view character = text.substr(0, decoded->length);
    text.remove_prefix(decoded->length);
    const char32_t c = decoded->codePoint;
    if (c == kNoBreakSpace || c == kByteOrderMark)
        return {Escape("\\u%04X", static_cast<unsigned>(c)), 6};
    if (c == '\\' || c == '"')
        return {std::string("\\") + static_cast<char>(c), 2};
    const int width = wcwidth(static_cast<wchar_t>(c));
    return {std::string(character), width >= 0 ? static_cast<std::size_t>(width) : 1};
}

// As much of `text` as `maxWidth` columns show, and whether that is all.
std::pair<TShownText, bool> Cut(std::string_view text, std::size_t maxWidth)
{
    TShownText shown;
    while (!text.empty()) {
        TShownText piece = NextPiece(text);
        if (shown.width + piece.width > maxWidth)
            return {shown, true};
        shown.text += piece.text;
        shown.width += piece.width;
    }
    return {shown, false};
}

void Append(TShownText& shown, std::string_view ascii)
{
    shown.text += ascii;
    shown.width += ascii.size();
}

}  // namespace

TShownText Shown(std::string_view text, std::size_t maxWidth)
{
    auto [shown, cut] = Cut(text, maxWidth);
    if (cut)
        Append(shown, "...");
    return shown;
}

TShownText Quoted(std::string_view text, std::size_t maxWidth)
{
    const auto [inside, cut] = Cut(text, maxWidth);
    TShownText shown{"\"", 1};
    shown.text += inside.text;
    shown.width += inside.width;
    Append(shown, cut ? "\"..." : "\"");
    return shown;
}

void TTextTable::AddRow(std::vector<TShownText> cells)
{
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

void TTextTable::WriteTo(std::string& out) const
{
    std::vector<std::size_t> widths(columns_.size());
    for (const auto& row : rows_) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].width);
    }
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t padding = widths[c] - row[c].width;
            line.append(c > 0 ? columns_[c].gapBefore : 0, ' ');
            line.append(columns_[c].alignRight ? padding : 0, ' ');
            line += row[c].text;
            line.append(columns_[c].alignRight ? 0 : padding, ' ');
        }
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
}
