#pragma once

#include "table/SortKey.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace quorbel {

// Rows with their keys, sorted by them and then by their places.
class TKeyedRows {
public:
    // Every text key begins with the same `sharedBytes` bytes, which the
    // keys' order leaves aside. Room for the rows is only kept, not taken,
    // until they come: growing would copy them.
    TKeyedRows(std::size_t sharedBytes, std::uint64_t rows) : sharedBytes_(sharedBytes)
    {
        numbers_.reserve(rows);
        texts_.reserve(rows);
        empty_.reserve(rows);
    }

    // What holding a row's key takes while its share of a table is sorted.
    static std::uint64_t Bytes(const TSortKey& key);

    void Add(std::uint32_t row, const TSortKey& key);
    template <typename TTold>
    void Sort(bool descending, const TTold& told);
    // The rows in their sorted order.
    template <typename TPut>
    void Take(bool descending, TPut put);

private:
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

    std::string_view TailOf(const TTextRow& text) const
    {
        return std::string_view(tails_).substr(text.tailStart, text.tailSize);
    }
    bool TextBefore(const TTextRow& a, const TTextRow& b, bool descending) const;

    std::size_t sharedBytes_;
    std::vector<TNumberRow> numbers_;
    std::vector<TTextRow> texts_;
    std::vector<std::uint32_t> empty_;
    std::string tails_;
};

template <typename TTold>
void TKeyedRows::Sort(bool descending, const TTold& told)
{
    std::sort(numbers_.begin(), numbers_.end(), told([descending](const TNumberRow& a, const TNumberRow& b) {
                  if (a.value != b.value)
                      return (a.value < b.value) != descending;
                  return a.row < b.row;
              }));
    std::sort(texts_.begin(), texts_.end(),
              told([this, descending](const TTextRow& a, const TTextRow& b) { return TextBefore(a, b, descending); }));
    // The rows may have come in another order than their own.
    if (!std::is_sorted(empty_.begin(), empty_.end()))
        std::sort(empty_.begin(), empty_.end(), told(std::less<>()));
}

template <typename TPut>
void TKeyedRows::Take(bool descending, TPut put)
{
    const auto takeNumbers = [&] {
        for (const TNumberRow& number : numbers_)
            put(number.row);
    };
    const auto takeTexts = [&] {
        for (const TTextRow& text : texts_)
            put(text.row);
    };
    if (descending) {
        takeTexts();
        takeNumbers();
    } else {
        takeNumbers();
        takeTexts();
    }
    for (const std::uint32_t row : empty_)
        put(row);
}

}  // namespace quorbel
