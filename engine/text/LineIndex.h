#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace quorbel {

// Where the lines of a text start, kept for every sixteenth line only: any
// other line is found by skipping the few lines before it in its group. Every
// start would cost 8 bytes a line, twice the text of a file of short rows.
// A group longer than kWideGroup bytes keeps the start of each of its lines,
// so that finding a line never skips more than that many bytes.
//
// Built while the text is read, from the bytes read so far each time more
// have arrived. A line ends at CR LF, a lone CR or a lone LF; a line break
// at the very end adds no line.
class TLineIndex {
public:
    static constexpr std::size_t kGroupLines = 16;
    static constexpr std::uint64_t kWideGroup = 8192;

    // Takes in the lines of bytes [0, available) not seen before. With
    // atEnd the text is complete, and its last line needs no break; Scan is
    // not called again afterwards. Up to fifteen bytes past `available` must
    // be readable.
    void Scan(const char* bytes, std::uint64_t available, bool atEnd);

    std::size_t LineCount() const { return count_; }

    // Where to start looking for line `index`: the start of a line and how
    // many lines after it the wanted one is.
    struct TPlace {
        std::uint64_t start;
        std::size_t skip;
    };
    TPlace Locate(std::size_t index) const;

private:
    static constexpr std::uint64_t kWide = std::uint64_t{1} << 63;

    void AddLine(std::uint64_t start);
    void CloseGroup(std::uint64_t end);

    // Per group its first line's start or, marked kWide, where its lines'
    // starts begin in wideStarts_.
    std::vector<std::uint64_t> groups_;
    std::vector<std::uint64_t> wideStarts_;
    std::size_t count_ = 0;
    // The group being filled, the line whose break is still to come and
    // where to go on looking for it.
    std::array<std::uint64_t, kGroupLines> group_{};
    std::size_t inGroup_ = 0;
    std::uint64_t lineStart_ = 0;
    std::uint64_t scanFrom_ = 0;
};

}  // namespace quorbel
