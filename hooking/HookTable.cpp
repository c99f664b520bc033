/*
 * Walks a table of method replacements and additions and applies them to the host's classes. The
 * constructor only stores the table; nothing is hooked until install() runs. Each step is a
 * variant, and std::visit sends it to the handler for its kind.
 */
#include "hooking/HookTable.h"

#include "platform/system/SystemLog.h"
#include "platform/objc/Runtime.h"

#include <filesystem>

namespace nv::hooking {
namespace {

// Joins several lambdas into one callable with an overload per step type. A new alternative in
// HookStep then fails to compile until install() handles it.
template <typename... Handlers>
struct Overloaded : Handlers... {
    using Handlers::operator()...;
};
template <typename... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

} // namespace

HookTable::HookTable(std::string deliverable, std::vector<ClassHooks> classes)
    : m_deliverable(std::move(deliverable))
    , m_classes(std::move(classes))
{
}

// Only the file name is kept, so the text does not depend on the build directory.
std::string nilClassLine(const std::string& deliverable, const std::source_location& where,
                         const std::string& className)
{
    // "[%s: %s:%d] %s: %@" with "ERROR" and "logos: nil class %s".
    const std::string unit = std::filesystem::path(where.file_name()).filename().string();
    return "[" + deliverable + ": " + unit + ":" + std::to_string(where.line()) + "] ERROR: logos: nil class "
        + className;
}

int HookTable::install() const
{
    int installed = 0;
    for (const ClassHooks& hooks : m_classes) {
        objc::Class* cls = objc_getClass(hooks.className);
        for (const HookStep& step : hooks.steps) {
            std::visit(Overloaded{
                           [&](const Replacement& r) {
                               if (!cls) {
                                   nv::syslog::write(nilClassLine(m_deliverable, r.where, hooks.className));
                                   // Leaves this handler only; the loop goes on, so every
                                   // replacement of the class gets its own line.
                                   return;
                               }
                               // Additions are not counted, nor are replacements for which this
                               // returns false.
                               if (MSHookMessageEx(cls, r.selector, r.implementation, r.previous))
                                   ++installed;
                           },
                           [&](const Addition& a) {
                               class_addMethod(cls, a.selector, a.implementation, a.types);
                           },
                       },
                       step);
        }
    }
    return installed;
}

} // namespace nv::hooking
