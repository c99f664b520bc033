#pragma once
// Raw bytes: file contents, encoded images, decoded Base64, property-list data.

#include <cstdint>
#include <vector>

namespace nv {

using Bytes = std::vector<std::uint8_t>;

} // namespace nv
