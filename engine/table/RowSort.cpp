#include "table/RowSort.h"

#include "files/Errors.h"
#include "table/CellOrder.h"
#include "table/RowReader.h"

#include <algorithm>
#include <bit>

namespace quorbel {

namespace {

using Index = TMergedTable::Index;

constexpr std::uint64_t kRowsBetweenProgress = 1 << 16;
constexpr std::uint64_t kComparesBetweenProgress = 1 << 20;

struct TNumberRow {
    double value;
    std::uint32_t row;
};

// A text's key is mostly told apart by its first eight bytes, which are
// compared as one number; the rest lies in one shared string.
struct TTextRow {
    std::uint64_t prefix;
    std::uint64_t tailStart;
    std::uint32_t tailSize;
    std::uint32_t row;
};

std::uint64_t Prefix(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

class TRowSorter {
public:
    TRowSorter(const TMergedTable& table, const TCollationKey& collationKey, const TWorkProgress& progress)
        : table_(table), collationKey_(collationKey), progress_(progress),
          rows_(static_cast<std::uint64_t>(table.RowCount() - 1))
    {
    }

    std::vector<std::uint32_t> Sorted(Index c, bool descending);

private:
    void Read(Index c);
    void Tell(std::uint64_t done) const
    {
        if (progress_ && !progress_(done, 2 * rows_))
            throw EWorkStopped();
    }
    // The comparison, with the progress told now and then: a sort of
    // millions of texts takes seconds.
    template <typename TLess>
    auto Told(TLess less)
    {
        return [this, less](const auto& a, const auto& b) {
            if (++compares_ % kComparesBetweenProgress == 0)
                Tell(rows_
                     + std::min<std::uint64_t>(rows_, compares_ / std::max<std::uint64_t>(1, std::bit_width(rows_))));
            return less(a, b);
        };
    }
    std::string_view Tail(const TTextRow& text) const
    {
        return std::string_view(tails_).substr(text.tailStart, text.tailSize);
    }
    bool TextBefore(const TTextRow& a, const TTextRow& b, bool descending) const;

    const TMergedTable& table_;
    const TCollationKey& collationKey_;
    const TWorkProgress& progress_;
    const std::uint64_t rows_;
    std::uint64_t compares_ = 0;
    std::vector<TNumberRow> numbers_;
    std::vector<TTextRow> texts_;
    std::vector<std::uint32_t> empty_;
    std::string tails_;
};

void TRowSorter::Read(Index c)
{
    TRowReader reader(table_);
    for (std::uint64_t row = 0; row < rows_; ++row) {
        if (row % kRowsBetweenProgress == 0)
            Tell(row);
        const std::string_view cell = reader.Cell(static_cast<Index>(row + 1), c);
        const auto place = static_cast<std::uint32_t>(row);
        if (cell.empty()) {
            empty_.push_back(place);
        } else if (const std::optional<double> number = CellNumber(cell)) {
            numbers_.push_back({*number, place});
        } else {
            const std::string key = collationKey_(cell);
            const std::string_view tail = key.size() > 8 ? std::string_view(key).substr(8) : std::string_view();
            texts_.push_back({Prefix(key), tails_.size(), static_cast<std::uint32_t>(tail.size()), place});
            tails_.append(tail);
        }
    }
}

// Equal keys leave the rows in their order, whichever way the texts go.
bool TRowSorter::TextBefore(const TTextRow& a, const TTextRow& b, bool descending) const
{
    if (a.prefix != b.prefix)
        return (a.prefix < b.prefix) != descending;
    if (a.tailSize != 0 || b.tailSize != 0) {
        const int order = Tail(a).compare(Tail(b));
        if (order != 0)
            return (order < 0) != descending;
    }
    return a.row < b.row;
}

std::vector<std::uint32_t> TRowSorter::Sorted(Index c, bool descending)
{
    TRowOrder::CheckCountable(rows_);
    Read(c);
    std::sort(numbers_.begin(), numbers_.end(), Told([descending](const TNumberRow& a, const TNumberRow& b) {
                  if (a.value != b.value)
                      return (a.value < b.value) != descending;
                  return a.row < b.row;
              }));
    std::sort(texts_.begin(), texts_.end(),
              Told([this, descending](const TTextRow& a, const TTextRow& b) { return TextBefore(a, b, descending); }));
    std::vector<std::uint32_t> order;
    order.reserve(rows_);
    const auto addNumbers = [&] {
        for (const TNumberRow& number : numbers_)
            order.push_back(number.row);
        numbers_ = {};
    };
    const auto addTexts = [&] {
        for (const TTextRow& text : texts_)
            order.push_back(text.row);
        texts_ = {};
    };
    if (descending) {
        addTexts();
        addNumbers();
    } else {
        addNumbers();
        addTexts();
    }
    order.insert(order.end(), empty_.begin(), empty_.end());
    Tell(2 * rows_);
    return order;
}

}  // namespace

std::vector<std::uint32_t> SortedRows(const TMergedTable& table, TMergedTable::Index c, bool descending,
                                      const TCollationKey& collationKey, const TWorkProgress& progress)
{
    return TRowSorter(table, collationKey, progress).Sorted(c, descending);
}

}  // namespace quorbel
