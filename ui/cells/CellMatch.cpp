#include "cells/CellMatch.h"

#include "cells/AsciiSearch.h"
#include "cells/ByteText.h"

#include <algorithm>

namespace {

bool IsAscii(const QString& text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool SameIgnoringCase(char a, char b) { return Lower(a) == Lower(b); }

}  // namespace

TCellMatch::TCellMatch(const QString& wanted, bool matchCase, bool wholeCell)
    : wanted_(wanted), sensitivity_(matchCase ? Qt::CaseSensitive : Qt::CaseInsensitive), wholeCell_(wholeCell)
{
    if (!IsAscii(wanted))
        return;
    ascii_ = wanted.toStdString();
    lower_ = ascii_;
    std::transform(lower_.begin(), lower_.end(), lower_.begin(), Lower);
}

bool TCellMatch::MayBeIn(std::string_view line) const
{
    if (ascii_.empty())
        return !wanted_.isEmpty();
    if (sensitivity_ == Qt::CaseSensitive)
        return line.find(ascii_) != std::string_view::npos;
    return FindIgnoringAsciiCase(line, lower_) != std::string_view::npos;
}

// An ASCII text's bytes are the same in UTF-8 and the code page, and no byte of
// another character can stand for one of them; so the cell is matched as
// bytes, without being decoded.
bool TCellMatch::MatchesAscii(std::string_view cell) const
{
    if (sensitivity_ == Qt::CaseSensitive)
        return wholeCell_ ? cell == ascii_ : cell.find(ascii_) != std::string_view::npos;
    if (wholeCell_)
        return std::equal(cell.begin(), cell.end(), ascii_.begin(), ascii_.end(), SameIgnoringCase);
    return FindIgnoringAsciiCase(cell, lower_) != std::string_view::npos;
}

bool TCellMatch::Matches(std::string_view cell) const
{
    if (wanted_.isEmpty())
        return false;
    if (!ascii_.empty())
        return MatchesAscii(cell);
    const QString text = TextOfBytes(cell);
    return wholeCell_ ? text.compare(wanted_, sensitivity_) == 0 : text.contains(wanted_, sensitivity_);
}
