#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace quorbel {

// Cuts a line at every tab into fields, byte for byte: t tabs give t + 1
// fields. No more than `limit` are cut out.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields, std::size_t limit = SIZE_MAX);

// How many fields a line has once one trailing empty field is dropped, as
// the rules for lines say: an empty line has none, "1<tab>2<tab>" two.
std::size_t FieldCount(std::string_view line);
// The same for a line already cut into `fields`, which may stop after the
// first few fields of a longer line.
inline std::size_t FieldCount(const std::vector<std::string_view>& fields)
{
    return fields.size() - (!fields.empty() && fields.back().empty());
}

// The index-th tab-separated field of a line, or an empty view past its end.
std::string_view FieldOf(std::string_view line, std::size_t index);

}  // namespace quorbel
