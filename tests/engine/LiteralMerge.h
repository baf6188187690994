#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

// The merge rules followed step by step, with nothing made fast: every pair of
// titles compared, every table column searched, every field of a line set in
// its cell from left to right. Titles are ASCII here, so upper-casing is
// plain. Lines end at LF only. Gives the saved bytes of merging `texts` one
// after another into an empty table.
class TLiteralMerge {
public:
    std::string Merge(const std::vector<std::string>& texts)
    {
        for (const std::string& text : texts)
            Append(Lines(text));
        std::string bytes;
        for (const std::vector<std::string>& row : cells_) {
            for (std::size_t c = 1; c < colCount_; ++c)
                bytes += (c > 1 ? "\t" : "") + (c < row.size() ? row[c] : std::string());
            bytes += "\r\n";
        }
        return bytes;
    }

private:
    static std::string Upper(std::string text)
    {
        for (char& c : text)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return text;
    }

    static std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::string line;
        for (const char c : text) {
            if (c != '\n') {
                line += c;
                continue;
            }
            lines.push_back(line);
            line.clear();
        }
        if (!line.empty())
            lines.push_back(line);
        return lines;
    }

    static std::vector<std::string> Fields(const std::string& line)
    {
        std::vector<std::string> fields(1);
        for (const char c : line) {
            if (c == '\t')
                fields.emplace_back();
            else
                fields.back() += c;
        }
        if (fields.back().empty())
            fields.pop_back();
        return fields;
    }

    static std::vector<std::string> Titles(const std::string& line)
    {
        std::vector<std::string> titles = Fields(line);
        int empty = 0;
        for (std::string& title : titles) {
            if (title.empty())
                title = "Empty column " + std::to_string(++empty);
        }
        for (std::size_t q = 0; q + 1 < titles.size(); ++q) {
            for (std::size_t p = q + 1; p < titles.size(); ++p) {
                if (Upper(titles[q]) == Upper(titles[p]))
                    titles[p] += " (Copy)";
            }
        }
        return titles;
    }

    void Append(const std::vector<std::string>& lines)
    {
        const std::vector<std::string> titles = Titles(lines.at(0));
        std::vector<std::size_t> map;
        std::size_t added = 0;
        for (const std::string& title : titles) {
            std::size_t column = 0;
            for (std::size_t j = 1; j < colCount_; ++j) {
                if (Upper(cells_[0][j]) == Upper(title))
                    column = j;
            }
            map.push_back(column != 0 ? column : colCount_ + added++);
        }
        if (lines.size() < 2)
            return;
        colCount_ = std::max(colCount_, *std::max_element(map.begin(), map.end()) + 1);
        for (std::vector<std::string>& row : cells_)
            row.resize(colCount_);
        for (std::size_t k = 0; k < titles.size(); ++k)
            cells_[0][map[k]] = titles[k];
        for (std::size_t line = 1; line < lines.size(); ++line) {
            std::vector<std::string>& row = cells_.emplace_back(colCount_);
            const std::vector<std::string> fields = Fields(lines[line]);
            for (std::size_t i = 0; i < fields.size() && i < map.size(); ++i)
                row[map[i]] = fields[i];
        }
    }

    std::vector<std::vector<std::string>> cells_{std::vector<std::string>(1)};
    std::size_t colCount_ = 1;
};
