#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace quorbel {

// Cuts a line at every tab into fields, byte for byte: t tabs give t + 1
// fields.
void SplitFields(std::string_view line, std::vector<std::string_view>& fields);

// The index-th tab-separated field of a line, or an empty view past its end.
std::string_view FieldOf(std::string_view line, std::size_t index);

}  // namespace quorbel
