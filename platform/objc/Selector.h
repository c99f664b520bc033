#pragma once
// Selectors: method names interned once per process. Two selectors with the same
// text are the same pointer, so dispatch compares and hashes pointers, never text.
// Hot callers keep the SEL of their method in a function-local static.

#include <string>
#include <string_view>

namespace objc {

class Selector {
public:
    explicit Selector(std::string name) : m_name(std::move(name)) {}
    Selector(const Selector&) = delete;
    Selector& operator=(const Selector&) = delete;

    const std::string& name() const { return m_name; }

private:
    std::string m_name;
};

} // namespace objc

using SEL = const objc::Selector*;

// Returns the one selector for the text, creating it on first use. Thread-safe.
SEL sel_registerName(std::string_view name);
// The selector's text; "<null selector>" for nullptr.
const char* sel_getName(SEL sel);

namespace objc {
inline SEL sel(std::string_view name) { return sel_registerName(name); }
} // namespace objc
