#pragma once
// The XML and binary forms of property lists: XML read and written here in one
// pass, the binary form read through libplist.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace nv::plist {

// Reads XML or binary property-list bytes (told apart by their start). Empty,
// truncated, malformed or absurdly deep input is an error, never a crash.
Result<Value> parse(std::span<const std::uint8_t> bytes);

// Whether bytes that start so (at least 8 of them) are the binary form.
bool isBinary(std::span<const std::uint8_t> start);

// The XML form, as the platform writes property-list files. XML readers read every
// text in it back unchanged, except characters that XML 1.0 cannot carry at all,
// which are written as U+FFFD so that the rest of the file stays readable; two
// keys that differ only there become one key, the later value kept.
std::string toXml(const Value& value);

// The same text handed on in pieces, in order, as it is made, so that a large value
// is written out without its whole text in memory: long runs of plain text (a
// picture's Base64) come straight from the value, the rest in pieces of a few hundred
// kilobytes. Writing stops once `emit` returns false.
void writeXml(const Value& value, const std::function<bool(std::string_view piece)>& emit);

// Largest nesting of arrays and dictionaries that parse() accepts. The parser
// underneath recurses once per level; real files nest a handful of levels.
inline constexpr int kMaximumNesting = 512;

} // namespace nv::plist
