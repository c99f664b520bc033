#pragma once
// Random identifiers.

#include <string>

namespace nv::uuid {

// A new random (version 4) UUID in the canonical 36-character form, upper-case
// hexadecimal in groups of 8-4-4-4-12: "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
std::string randomString();

} // namespace nv::uuid
