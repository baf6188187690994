#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// A text as a terminal shows it, and how many columns it takes there.
struct TShownText {
    std::string text;
    std::size_t width = 0;
};

// `text` made safe to show, as quorbel::ShownBytes shows it with every
// escape: a backslash and a double quote escaped with a backslash, control
// characters and bytes that are not UTF-8 as \xNN, the invisible no-break
// space and byte-order mark and the combining marks as \u00A0, \uFEFF and
// \u0301. At most `maxWidth` columns of it are shown, then "...".
TShownText Shown(std::string_view text, std::size_t maxWidth = SIZE_MAX);

// The same in double quotes, so that blanks at either end show.
TShownText Quoted(std::string_view text, std::size_t maxWidth = SIZE_MAX);

// Rows of cells in aligned columns: each column as wide as its widest cell,
// numbers to the right and text to the left, no blanks at a line's end.
class TTextTable {
public:
    struct TColumn {
        bool alignRight;
        std::size_t gapBefore;  // spaces between it and the column on its left
    };

    explicit TTextTable(std::vector<TColumn> columns) : columns_(std::move(columns)) {}
    void AddRow(std::vector<TShownText> cells);
    // Appends the lines, each ended by LF.
    void WriteTo(std::string& out) const;

private:
    std::vector<TColumn> columns_;
    std::vector<std::vector<TShownText>> rows_;
};
