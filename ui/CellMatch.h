#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <string>
#include <string_view>

// Whether a cell's bytes hold what the user looks for, as the cell shows:
// bytes that are not UTF-8 show as Latin-1 and are matched so.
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
    struct TFoldedHash {
        std::size_t operator()(char c) const;
    };
    struct TFoldedEqual {
        bool operator()(char a, char b) const;
    };
    using TFoldedSearcher = std::boyer_moore_horspool_searcher<std::string::const_iterator, TFoldedHash, TFoldedEqual>;

    std::string ascii_;  // the wanted text when it is plain ASCII, which most searches are
    // Kept apart from the match, which is copied: the searcher points into it.
    std::shared_ptr<const std::string> folded_;
    std::shared_ptr<const TFoldedSearcher> foldedSearcher_;
    Qt::CaseSensitivity sensitivity_;
    bool wholeCell_;
};
