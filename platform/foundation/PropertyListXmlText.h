#pragma once
// How text travels through the XML form of property lists so that XML readers read
// back what was written. libplist writes text as it is, escaping only '&', '<' and
// '>'; these steps handle the characters an XML reader would change or refuse.

#include <optional>
#include <string>
#include <string_view>

namespace nv::plist {

// The text with U+FFFD in place of each character that XML 1.0 cannot carry (a
// control character other than tab, line feed and carriage return, NUL included;
// U+FFFE; U+FFFF) and of each byte that is not part of valid UTF-8.
std::string xmlCharacters(std::string_view text);

// The XML that libplist wrote with each carriage return as "&#13;": a reader turns a
// raw one into a line feed. The markup libplist writes holds none, so every one is
// inside a text.
std::string escapeCarriageReturns(std::string xml);

// The XML with each "&#13;" outside CDATA sections turned back into a raw carriage
// return, which means the same to the parser; nullopt when it holds none. libplist
// resolves references by moving the rest of the text once per reference, so text
// with thousands of them (Base64 with CR LF line breaks) would take quadratic time
// to read.
std::optional<std::string> resolveCarriageReturns(std::string_view xml);

} // namespace nv::plist
