// The client's side of the phone's own events (DevicePhoneEvents.cpp in the supervisor).

#include "sim/control/ControlClient.h"

#include "platform/device/control/ControlProtocol.h"

namespace nv::sim {
namespace {

// Built at the first call and then shared, so that each request can pass call() a std::string
// without making a new one.
const std::string& supervisor()
{
    static const std::string name(nv::device::control::kSupervisorProcess);
    return name;
}

} // namespace

Result<void> ControlClient::phoneCall(const std::string& what, const std::string& number)
{
    // Both strings are sent for each kind of event, since the signature is fixed: without a
    // number, "end" goes out as ("end", "").
    auto reply = call(supervisor(), "Call",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "ss", what.c_str(), number.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::ringtonePicker()
{
    // Has no arguments, so the closure is left out and a reply without an error is the whole
    // result.
    auto reply = call(supervisor(), "RingtonePicker");
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::power(const std::string& source)
{
    auto reply = call(supervisor(), "Power", [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", source.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::battery(int percent)
{
    auto reply = call(supervisor(), "Battery", [&](sd_bus_message* m) { return sd_bus_message_append(m, "i", percent); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::banner(const std::string& bundleIdentifier, const std::string& text)
{
    // The bundle identifier goes first. Both are strings, so the signature would not catch a swap.
    auto reply = call(supervisor(), "Banner", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "ss", bundleIdentifier.c_str(), text.c_str());
    });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::wallpaper(const std::string& path)
{
    // An empty path is sent as an empty string, not left out; that is how a caller asks for no
    // wallpaper.
    auto reply = call(supervisor(), "Wallpaper", [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", path.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

} // namespace nv::sim
