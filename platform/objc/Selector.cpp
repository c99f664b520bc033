#include "platform/objc/Selector.h"

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace {

struct SelectorTable {
    std::mutex mutex;
    // Keyed by the selector's own text, which lives as long as the table.
    std::unordered_map<std::string_view, std::unique_ptr<objc::Selector>> byName;
};

// Function-local so that classes registering their methods during static
// initialisation of another translation unit find the table ready.
SelectorTable& table()
{
    static auto* t = new SelectorTable; // never destroyed: selectors outlive every object
    return *t;
}

} // namespace

SEL sel_registerName(std::string_view name)
{
    auto& t = table();
    std::lock_guard lock(t.mutex);
    if (auto it = t.byName.find(name); it != t.byName.end())
        return it->second.get();
    auto selector = std::make_unique<objc::Selector>(std::string(name));
    SEL result = selector.get();
    t.byName.emplace(selector->name(), std::move(selector));
    return result;
}

const char* sel_getName(SEL sel)
{
    return sel ? sel->name().c_str() : "<null selector>";
}
