/*
 * Measures text by terminal columns: each piece that TakeShownPiece yields counts as the byte
 * length of its escape, or as wcwidth of its character. Cut stops before the first piece that
 * would pass maxWidth, and Shown and Quoted then add "...". TTextTable stores its rows and sizes
 * the columns only in WriteTo.
 */
#include "TextTable.h"

#include "text/ShownBytes.h"

#include <wchar.h>

#include <algorithm>
#include <utility>

namespace {

// The next piece of `text` as shown: one character, or its escape.
TShownText NextPiece(std::string_view& text)
{
    quorbel::TShownPiece piece = quorbel::TakeShownPiece(text, quorbel::kEscapeQuotes | quorbel::kEscapeInvisible);
    if (piece.escaped)
        return {piece.text, piece.text.size()};
    // wcwidth follows the locale that main sets; a character it calls unprintable (-1) is counted
    // as one column.
    const int width = wcwidth(static_cast<wchar_t>(piece.character));
    return {std::move(piece.text), width >= 0 ? static_cast<std::size_t>(width) : 1};
}

// As much of `text` as `maxWidth` columns show, and whether that is all.
std::pair<TShownText, bool> Cut(std::string_view text, std::size_t maxWidth)
{
    TShownText shown;
    while (!text.empty()) {
        TShownText piece = NextPiece(text);
        // Example: with maxWidth 40, a width-2 character arriving at width 39 is left out, and the
        // text is cut at 39.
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
    // The "..." goes outside the closing quote, so the quoted part is exactly what was kept.
    Append(shown, cut ? "\"..." : "\"");
    return shown;
}

void TTextTable::AddRow(std::vector<TShownText> cells)
{
    // Missing cells become empty cells of width 0; extra cells are dropped.
    cells.resize(columns_.size());
    rows_.push_back(std::move(cells));
}

void TTextTable::WriteTo(std::string& out) const
{
    // Widths cover every row, the heading included.
    std::vector<std::size_t> widths(columns_.size());
    for (const auto& row : rows_) {
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], row[c].width);
    }
    for (const auto& row : rows_) {
        std::string line;
        for (std::size_t c = 0; c < row.size(); ++c) {
            const std::size_t padding = widths[c] - row[c].width;
            // No gap goes before the first column.
            line.append(c > 0 ? columns_[c].gapBefore : 0, ' ');
            line.append(columns_[c].alignRight ? padding : 0, ' ');
            line += row[c].text;
            line.append(columns_[c].alignRight ? 0 : padding, ' ');
        }
        // An all-blank line gives npos, and npos + 1 is 0, so the whole line is erased.
        line.erase(line.find_last_not_of(' ') + 1);
        out += line;
        out += '\n';
    }
}
