#pragma once
// Reads the XML form of property lists in one pass, without a separate document
// tree, from a text in memory or from one that arrives a piece at a time (a file):
// only the part being read is held, so a long text (a picture's Base64) is copied
// once from the piece it arrived in into its value, and a large file is never whole
// in memory.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/Result.h"

#include <cstddef>
#include <functional>
#include <string_view>

namespace nv::plist {

// The next bytes of a text: at most `room` of them written to `into`; how many, 0 at
// the text's end.
using TextSource = std::function<Result<std::size_t>(char* into, std::size_t room)>;

// The value of an XML property list. Line ends read as XML readers read them (a raw
// carriage return is a line feed; "&#13;" is a carriage return). Malformed input or
// nesting deeper than kMaximumNesting is an error.
Result<Value> parseXml(std::string_view xml);

// The same for a text whose first bytes `start` were read already and whose rest
// comes from `rest`. An error of the source is the error of the read.
Result<Value> readXml(std::string_view start, const TextSource& rest);

} // namespace nv::plist
