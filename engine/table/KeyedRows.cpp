/*
 * Splits each row's key into one of three lists (numbers, texts or empties) as it is added, so
 * each kind sorts on its own. A text key is stored as an 8-byte prefix plus a tail appended to one
 * shared string. Bytes gives what a row costs in those lists. TextBefore orders text rows by
 * prefix, then by tail, then by row.
 */
#include "table/KeyedRows.h"

namespace quorbel {

namespace {

std::uint64_t Prefix(std::string_view key)
{
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = (prefix << 8) | (i < key.size() ? static_cast<unsigned char>(key[i]) : 0u);
    return prefix;
}

std::string_view Tail(std::string_view key) { return key.size() > 8 ? key.substr(8) : std::string_view(); }

}  // namespace

std::uint64_t TKeyedRows::Bytes(const TSortKey& key)
{
    switch (key.kind) {
    case TSortKey::TKind::Number:
        return sizeof(TNumberRow);
    case TSortKey::TKind::Text:
        return sizeof(TTextRow) + Tail(key.text).size();
    case TSortKey::TKind::Empty:
        break;
    }
    return sizeof(std::uint32_t);
}

void TKeyedRows::Add(std::uint32_t row, const TSortKey& key)
{
    switch (key.kind) {
    case TSortKey::TKind::Number:
        numbers_.push_back({key.number, row});
        break;
    case TSortKey::TKind::Text: {
        // Bytes shared by all keys are cut off first, so the prefix holds eight bytes that can
        // still differ.
        const std::string_view text = std::string_view(key.text).substr(sharedBytes_);
        const std::string_view tail = Tail(text);
        texts_.push_back({Prefix(text), tails_.size(), static_cast<std::uint32_t>(tail.size()), row});
        tails_.append(tail);
        break;
    }
    case TSortKey::TKind::Empty:
        empty_.push_back(row);
        break;
    }
}

// Equal keys leave the rows in their order, whichever way the texts go.
bool TKeyedRows::TextBefore(const TTextRow& a, const TTextRow& b, bool descending) const
{
    if (a.prefix != b.prefix)
        return (a.prefix < b.prefix) != descending;
    // Two empty tails are equal, so the string compare is skipped.
    if (a.tailSize != 0 || b.tailSize != 0) {
        const int order = TailOf(a).compare(TailOf(b));
        if (order != 0)
            return (order < 0) != descending;
    }
    return a.row < b.row;
}

}  // namespace quorbel
