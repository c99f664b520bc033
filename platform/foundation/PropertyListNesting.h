#pragma once
// How deeply arrays and dictionaries nest in property-list bytes, found without
// recursion, so that the real parser is only given input it can parse without
// running out of stack.

#include <cstdint>
#include <span>

namespace nv::plist {

// True when no chain of nested arrays and dictionaries in the XML text is longer
// than `limit`. Comments and strings are not told apart from tags: that can only
// overcount.
bool xmlNestingWithin(std::span<const std::uint8_t> xml, int limit);

// True when the binary form's object graph is well formed enough to walk (offsets
// and references inside the file, no cycle) and nests no deeper than `limit`.
bool binaryNestingWithin(std::span<const std::uint8_t> binary, int limit);

} // namespace nv::plist
