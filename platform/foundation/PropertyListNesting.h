#pragma once
// How deeply arrays and dictionaries nest in a binary property list, found without
// recursion, so that the parser underneath is only given input it can read without
// running out of stack, and with keys it can read without failing an assertion.

#include <cstdint>
#include <span>

namespace nv::plist {

// True when the binary form's object graph is well formed enough to walk (offsets
// and references inside the file, no cycle, every dictionary key a string without a
// NUL character) and nests no deeper than `limit`.
bool binaryNestingWithin(std::span<const std::uint8_t> binary, int limit);

} // namespace nv::plist
