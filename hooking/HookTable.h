#pragma once
// A deliverable's hook table and the walk its start-up routine makes over it. For
// each host class in table order the class is looked up once; when it exists its
// replacements are installed and its methods added in table order, otherwise each
// replacement is skipped with one error line in the system log
//   "[nivora: ShellHooks.cpp:42] ERROR: logos: nil class SBDockView"
// naming the deliverable and the source line of the table entry, and the walk goes
// on with the next class. A missing class costs only its own hooks.

#include "platform/objc/Implementation.h"

#include <source_location>
#include <string>
#include <variant>
#include <vector>

namespace nv::hooking {

struct Replacement {
    std::string selector;
    objc::IMP implementation;
    objc::IMP* previous; // receives the host's implementation, still callable
    std::source_location where;
};

struct Addition {
    std::string selector;
    objc::IMP implementation;
    std::string types; // "v@:", "v@:@", "v@:@@?"
};

using HookStep = std::variant<Replacement, Addition>;

// Replaces `selector`; the host's implementation is stored in `previous`.
Replacement replace(std::string selector, objc::IMP implementation, objc::IMP* previous,
                    std::source_location where = std::source_location::current());
// Adds `selector` to the class.
Addition add(std::string selector, objc::IMP implementation, std::string types);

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
