#pragma once
// A deliverable's hook table and the walk its start-up routine makes over it. For
// each host class in table order the class is looked up once; when it exists its
// replacements are installed and its methods added in table order, otherwise each
// replacement is skipped with one error line in the system log
//   "[nivora: ShellHooks.cpp:42] ERROR: logos: nil class SBDockView"
// naming the deliverable and the source line of the table entry, and the walk goes
// on with the next class. A missing class costs only its own hooks.

#include "platform/objc/Implementation.h"
#include "platform/objc/TypedSelector.h"

#include <source_location>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace nv::hooking {

struct Replacement {
    SEL selector;
    objc::IMP implementation;
    objc::IMP* previous; // receives the host's implementation, still callable
    std::source_location where;
};

struct Addition {
    SEL selector;
    objc::IMP implementation;
    std::string_view types; // "v@:", "v@:@", "v@:@@?"
};

using HookStep = std::variant<Replacement, Addition>;

// Replaces the method of `selector`; the host's implementation is stored in
// `previous`. `body` takes (objc::Object* self, SEL cmd, Args...) of the selector.
template <typename Signature, typename Body>
Replacement replace(const objc::TypedSelector<Signature>& selector, Body&& body, objc::IMP* previous,
                    std::source_location where = std::source_location::current())
{
    return {selector.sel(), objc::imp<Signature>(std::forward<Body>(body)), previous, where};
}

// Adds the method of `selector` to the class, with the selector's type text.
template <typename Signature, typename Body>
Addition add(const objc::TypedSelector<Signature>& selector, Body&& body)
{
    return {selector.sel(), objc::imp<Signature>(std::forward<Body>(body)), selector.types()};
}

struct ClassHooks {
    std::string className;
    std::vector<HookStep> steps;
};

class HookTable {
public:
    HookTable(std::string deliverable, std::vector<ClassHooks> classes);

    // The start-up routine's walk. Returns how many replacements were installed.
    int install() const;

private:
    std::string m_deliverable;
    std::vector<ClassHooks> m_classes;
};

// The line written for a replacement whose class the host lacks.
std::string nilClassLine(const std::string& deliverable, const std::source_location& where,
                         const std::string& className);

} // namespace nv::hooking
