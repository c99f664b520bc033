#pragma once
// How deeply arrays and dictionaries nest in property-list bytes, found without
// recursion, so that the real parser is only given input it can parse without
// running out of stack.

#include <cstdint>
#include <span>

namespace nv::plist {

// True when no chain of nested arrays and dictionaries in the XML text is longer
// than `limit`. The scan reads markup the way the parser does: comments, CDATA
// sections, processing instructions and the document type are skipped whole, so
// tags inside them never count, and a quoted attribute value never ends a tag.
// Text the parser would reject on the way (a NUL byte, an unterminated comment or
// tag, a closing tag that does not match the open container) makes it false too.
bool xmlNestingWithin(std::span<const std::uint8_t> xml, int limit);

// True when the binary form's object graph is well formed enough to walk (offsets
// and references inside the file, no cycle) and nests no deeper than `limit`.
bool binaryNestingWithin(std::span<const std::uint8_t> binary, int limit);

} // namespace nv::plist
