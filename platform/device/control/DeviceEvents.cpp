/*
 * Keeps a table from event name to handlers and runs them when an event is delivered. Delivery
 * logs the event, moves the application lifecycle if the name is one of its three, then calls the
 * handlers in turn until one fails.
 */
#include "platform/device/control/DeviceEvents.h"

#include "platform/system/SystemLog.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIApplication.h"

#include <map>

namespace nv::device::control {
namespace {

// Built on first use, so a registration made during static initialization finds it ready.
// std::less<> lets find() take a string_view without building a string.
std::map<std::string, std::vector<EventHandler>, std::less<>>& handlers()
{
    static std::map<std::string, std::vector<EventHandler>, std::less<>> table;
    return table;
}

// The lifecycle moves before the host hears of it.
bool moveLifecycle(std::string_view name)
{
    const id application = UIApplication::sharedApplication();
    if (name == event::kActivate)
        nv::app::becomeActive(application);
    else if (name == event::kResignActive)
        nv::app::resignActive(application);
    else if (name == event::kBackground)
        nv::app::enterBackground(application);
    else
        return false;
    return true;
}

} // namespace

void onDeviceEvent(std::string_view name, EventHandler handler)
{
    handlers()[std::string(name)].push_back(std::move(handler));
}

Result<void> deliverDeviceEvent(std::string_view name, const EventArguments& arguments)
{
    std::string line = "device event: " + std::string(name);
    for (const auto& argument : arguments)
        line += " " + argument;
    nv::syslog::write(line);
    // Not undone if a handler fails afterwards: the error then reports the handler, while the
    // application has already changed state.
    const bool lifecycle = moveLifecycle(name);
    auto found = handlers().find(name);
    if (found == handlers().end()) {
        // A lifecycle event counts as handled even with no handler registered; other names need
        // one.
        if (lifecycle)
            return {};
        return Error{"this process handles no device event \"" + std::string(name) + "\""};
    }
    // Iterating the table's own vector would break if a push_back reallocated it. A handler added
    // during delivery first runs at the next event.
    const std::vector<EventHandler> toRun = found->second; // a handler may add others
    for (const auto& handler : toRun) {
        if (auto handled = handler(arguments); !handled)
            return handled;
    }
    return {};
}

} // namespace nv::device::control
