/*
 * Sends typed text to the process that has the keys, chosen from m_foreground by typingTarget(),
 * and answers the Type call with success or the reason for refusing.
 */
#include "sim/supervisor/Device.h"

#include "platform/device/control/ControlProtocol.h"

namespace nv::sim {

std::string Device::typingTarget() const
{
    // The shell's windows above the app take the keys while they cover it.
    const bool shellOnTop = m_foreground.locked || m_foreground.controlCenterOpen;
    // An application that is still launching or has ended does not get the keys; the shell does.
    if (!shellOnTop && m_foreground.frontApplication && running(*m_foreground.frontApplication))
        return *m_foreground.frontApplication;
    return std::string(kShell.executable);
}

int Device::methodType(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* text = nullptr;
    if (int r = sd_bus_message_read(message, "s", &text); r < 0)
        return r;
    auto refuse = [&](const std::string& why) {
        return sd_bus_error_setf(error, device::control::kControlError, "%s", why.c_str());
    };
    if (!device->m_foreground.screenOn)
        return refuse("the screen is off: nothing takes typing");
    const std::string target = device->typingTarget();
    // The target can still be down here: typingTarget() names the shell without checking it, and
    // the shell may be between a crash and its restart.
    if (!device->running(target))
        return refuse(target + " is not running");
    auto hosts = device->hosts();
    if (!hosts)
        return refuse(hosts.error().message);
    if (auto typed = (*hosts)->typeText(target, text); !typed)
        return refuse("typing in " + target + ": " + typed.error().message);
    return sd_bus_reply_method_return(message, "");
}

} // namespace nv::sim
