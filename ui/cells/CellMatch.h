#pragma once

#include <QString>

#include <string>
#include <string_view>

// Whether a cell's bytes hold what the user looks for, as the cell shows:
// bytes that are not UTF-8 show in the code page 1252 and are matched so.
class TCellMatch {
public:
    TCellMatch(const QString& wanted, bool matchCase, bool wholeCell);

    bool Matches(std::string_view cell) const;
    // False only when no cell cut from this line of a loaded file can
    // match: most lines are passed over without being cut into cells.
    bool MayBeIn(std::string_view line) const;

private:
    bool MatchesAscii(std::string_view cell) const;

    QString wanted_;
    std::string ascii_;  // the wanted text when it is plain ASCII, which most searches are
    std::string lower_;  // the same with its letters in lower case
    Qt::CaseSensitivity sensitivity_;
    bool wholeCell_;
};
