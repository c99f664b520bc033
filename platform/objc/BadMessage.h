#pragma once
// The runtime's programming errors: a selector nobody implements, or a call whose
// C++ signature differs from the implementation's. Both are bugs in the caller,
// reported at the call with a text that names the class, the selector and, for a
// signature mismatch, both signatures.

#include <stdexcept>
#include <string>

namespace objc {

class BadMessage : public std::logic_error {
public:
    explicit BadMessage(const std::string& what) : std::logic_error(what) {}
};

} // namespace objc
