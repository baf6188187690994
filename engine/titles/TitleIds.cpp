#include "titles/TitleIds.h"

#include "titles/TitleKey.h"

#include <string>

namespace quorbel {

namespace {

// The mark's own bytes, in any letter case. Its first byte is ASCII, so no
// character reaches across the cut and the key of the title ends in the
// mark's key exactly when these bytes do; no other characters upper-case to
// the mark's letters.
bool EndsInMark(std::string_view title)
{
    static const std::string markKey = TitleKey(kCopyMark);
    return title.size() >= kCopyMark.size() && TitleKey(title.substr(title.size() - kCopyMark.size())) == markKey;
}

}  // namespace

TTitleId TTitleIds::Of(std::string_view title)
{
    TTitleId id;
    for (; EndsInMark(title); ++id.marks)
        title.remove_suffix(kCopyMark.size());
    std::vector<std::pair<std::string_view, std::size_t>>& candidates = basesByHash_[TitleKeyHash(title)];
    for (const auto& [base, number] : candidates) {
        if (SameTitleKey(base, title)) {
            id.base = number;
            return id;
        }
    }
    id.base = count_++;
    candidates.emplace_back(title, id.base);
    return id;
}

}  // namespace quorbel
