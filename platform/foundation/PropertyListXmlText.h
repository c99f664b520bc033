#pragma once
// The characters that the XML form of property lists can carry, so that XML readers
// read back what was written.

#include <string>
#include <string_view>

namespace nv::plist {

// The text with U+FFFD in place of each character that XML 1.0 cannot carry (a
// control character other than tab, line feed and carriage return, NUL included;
// U+FFFE; U+FFFF) and of each byte that is not part of valid UTF-8.
std::string xmlCharacters(std::string_view text);

} // namespace nv::plist
