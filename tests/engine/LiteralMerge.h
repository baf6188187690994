#pragma once

#include <algorithm>
#include <cctype>
#include <optional>
#include <set>
#include <string>
#include <vector>

// What a merge does to its columns once they are settled, and to the cells
// a row's file does not have.
struct TLiteralOptions {
    bool joinNear = false;
    bool commonColumns = false;
    std::optional<std::string> fill;
};

// The merge rules followed step by step, with nothing made fast: every pair of
// titles compared, every table column searched, every field of a line set in
// its cell from left to right. Titles are ASCII here, so upper-casing is
// plain; a near match differs only by byte-order marks, and spaces or
// no-break spaces at either end. Lines end at LF only. Gives the saved bytes
// of merging `texts` one after another into an empty table.
class TLiteralMerge {
public:
    std::string Merge(const std::vector<std::string>& texts, const TLiteralOptions& options = {})
    {
        for (const std::string& text : texts)
            Append(Lines(text));
        for (std::size_t c = 1; c < colCount_; ++c)
            members_.push_back({c});
        if (options.joinNear)
            JoinNear();
        if (options.commonColumns)
            KeepCommon();
        std::string bytes;
        for (std::size_t r = 0; r < cells_.size(); ++r) {
            for (std::size_t k = 0; k < members_.size(); ++k) {
                const std::size_t c = members_[k].front();
                const bool absent = r > 0 && options.fill && !Fills(rowFile_[r], members_[k]);
                bytes += (k > 0 ? "\t" : "") + (absent ? *options.fill : cells_[r][c]);
            }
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

    static std::string NearKey(std::string title)
    {
        for (std::size_t at; (at = title.find("\xEF\xBB\xBF")) != std::string::npos;)
            title.erase(at, 3);
        for (bool cut = true; cut;) {
            cut = false;
            for (const std::string blank : {" ", "\xC2\xA0"}) {
                if (title.starts_with(blank)) {
                    title.erase(0, blank.size());
                    cut = true;
                }
                if (title.ends_with(blank)) {
                    title.erase(title.size() - blank.size());
                    cut = true;
                }
            }
        }
        return Upper(title);
    }

    // Whether file f fills one of the columns.
    bool Fills(std::size_t f, const std::vector<std::size_t>& columns) const
    {
        for (const std::size_t c : columns) {
            if (filled_[f].contains(c))
                return true;
        }
        return false;
    }

    // Each column takes in the later ones of its near key, unless a file
    // fills two of them.
    void JoinNear()
    {
        std::set<std::string> nearKeysSeen;
        for (std::size_t k = 0; k < members_.size(); ++k) {
            if (!nearKeysSeen.insert(NearKey(cells_[0][members_[k][0]])).second)
                continue;
            std::vector<std::size_t> group{k};
            std::set<std::string> ruleKeys{Upper(cells_[0][members_[k][0]])};
            for (std::size_t later = k + 1; later < members_.size(); ++later) {
                if (NearKey(cells_[0][members_[later][0]]) == NearKey(cells_[0][members_[k][0]])) {
                    group.push_back(later);
                    ruleKeys.insert(Upper(cells_[0][members_[later][0]]));
                }
            }
            if (ruleKeys.size() < 2 || FileFillingTwo(group))
                continue;
            for (std::size_t g = group.size() - 1; g > 0; --g) {
                const std::size_t from = members_[group[g]][0];
                for (std::size_t r = 1; r < cells_.size(); ++r) {
                    if (filled_[rowFile_[r]].contains(from))
                        cells_[r][members_[k][0]] = cells_[r][from];
                }
                members_[k].push_back(from);
                members_.erase(members_.begin() + static_cast<std::ptrdiff_t>(group[g]));
            }
        }
    }

    bool FileFillingTwo(const std::vector<std::size_t>& group) const
    {
        for (const std::set<std::size_t>& columns : filled_) {
            int count = 0;
            for (const std::size_t k : group)
                count += columns.contains(members_[k][0]);
            if (count > 1)
                return true;
        }
        return false;
    }

    void KeepCommon()
    {
        std::vector<std::vector<std::size_t>> kept;
        for (const std::vector<std::size_t>& columns : members_) {
            bool everyFile = true;
            for (const std::vector<std::string>& titles : fileTitles_) {
                bool has = false;
                for (const std::size_t c : columns) {
                    for (const std::string& title : titles)
                        has = has || Upper(title) == Upper(cells_[0][c]);
                }
                everyFile = everyFile && has;
            }
            if (everyFile)
                kept.push_back(columns);
        }
        members_ = kept;
    }

    void Append(const std::vector<std::string>& lines)
    {
        const std::vector<std::string> titles = Titles(lines.at(0));
        fileTitles_.push_back(titles);
        filled_.emplace_back();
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
        for (std::size_t k = 0; k < titles.size(); ++k) {
            cells_[0][map[k]] = titles[k];
            filled_.back().insert(map[k]);
        }
        for (std::size_t line = 1; line < lines.size(); ++line) {
            std::vector<std::string>& row = cells_.emplace_back(colCount_);
            rowFile_.push_back(filled_.size() - 1);
            const std::vector<std::string> fields = Fields(lines[line]);
            for (std::size_t i = 0; i < fields.size() && i < map.size(); ++i)
                row[map[i]] = fields[i];
        }
    }

    std::vector<std::vector<std::string>> cells_{std::vector<std::string>(1)};
    std::size_t colCount_ = 1;
    // For each row, the file it came from (entry 0 for the title row).
    std::vector<std::size_t> rowFile_{0};
    // For each file, its titles, and the table columns it fills.
    std::vector<std::vector<std::string>> fileTitles_;
    std::vector<std::set<std::size_t>> filled_;
    // The columns of the result, each with the table columns joined into it.
    std::vector<std::vector<std::size_t>> members_;
};
