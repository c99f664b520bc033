#pragma once
// Reads the XML form of property lists in one pass over the text, without a
// separate document tree: large texts (pictures as Base64) are copied once.

#include "platform/foundation/PropertyList.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/foundation/PropertyListXmlMarkupLines.h"
#include "platform/foundation/Result.h"

#include <string_view>

namespace nv::plist {

// The value of an XML property list. Line ends read as XML readers read them (a raw
// carriage return is a line feed; "&#13;" is a carriage return). Malformed input or
// nesting deeper than kMaximumNesting is an error.
// `markup`, when given, is the text's markup lines noted as it was read; without it
// the text is noted first.
Result<Value> parseXml(std::string_view xml, const XmlMarkupLines* markup = nullptr);

} // namespace nv::plist
