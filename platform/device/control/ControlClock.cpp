/*
 * Answers the control interface's clock methods by passing each on to the process clock and
 * turning its result into a reply or a D-Bus error. Times cross the bus as 64-bit integers in
 * device time.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/ProcessClock.h"

#include <cstdint>

namespace nv::device::control::handlers {
namespace {

int refuse(sd_bus_error* error, const Error& problem)
{
    // Returns the negative number sd-bus expects from a failed handler. The "%s" keeps a percent
    // sign in the message from being taken as a format.
    return sd_bus_error_setf(error, kControlError, "%s", problem.message.c_str());
}

} // namespace

int clockNow(sd_bus_message* message, void*, sd_bus_error*)
{
    return sd_bus_reply_method_return(message, "x", static_cast<std::int64_t>(toDeviceTime(nv::now())));
}

int clockNextDue(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto due = nextDueDeviceTime();
    if (!due)
        return refuse(error, due.error());
    // When nothing is due the reply is (false, 0), so the caller must test the flag before using
    // the time.
    return sd_bus_reply_method_return(message, "bx", due->has_value() ? 1 : 0,
                                      static_cast<std::int64_t>(due->value_or(0)));
}

int clockAdvance(sd_bus_message* message, void*, sd_bus_error* error)
{
    std::int64_t deviceTime = 0;
    if (int r = sd_bus_message_read(message, "x", &deviceTime); r < 0)
        return r;
    if (auto advanced = advanceToDeviceTime(deviceTime); !advanced)
        return refuse(error, advanced.error());
    return sd_bus_reply_method_return(message, "");
}

int clockRunUntilIdle(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto ran = runUntilIdle();
    if (!ran)
        return refuse(error, ran.error());
    return sd_bus_reply_method_return(message, "b", *ran ? 1 : 0);
}

} // namespace nv::device::control::handlers
