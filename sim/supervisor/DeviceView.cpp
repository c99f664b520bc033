// The device's live window: its frames (ScreenView.h) and a finger that follows the
// person's mouse, each move as it happens.

#include "sim/supervisor/Device.h"

#include "platform/device/control/ControlProtocol.h"

#include <cmath>

namespace nv::sim {
namespace {

namespace control = nv::device::control;

int fail(sd_bus_error* error, const std::string& message)
{
    return sd_bus_error_setf(error, control::kControlError, "%s", message.c_str());
}

// Reads a point and checks that it is on the screen.
bool readPoint(sd_bus_message* message, sd_bus_error* error, double& x, double& y, int& r)
{
    // When this function returns false, r holds what the handler must return: the read error or
    // the result of fail. The handler passes it on without setting an error of its own.
    if ((r = sd_bus_message_read(message, "dd", &x, &y)) < 0)
        return false;
    if (std::string off = Device::offScreen(x, y); !off.empty()) {
        r = fail(error, off);
        return false;
    }
    return true;
}

} // namespace

int Device::methodFrame(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    double scale = 0;
    const char* path = nullptr;
    if (int r = sd_bus_message_read(message, "ds", &scale, &path); r < 0)
        return r;
    // Written as a negated range so that NaN is refused too, since every comparison with it is
    // false. 8 passes, 0 does not.
    if (!(scale > 0 && scale <= 8))
        return fail(error, "scale " + std::to_string(scale) + ": expected a number above 0, at most 8");
    if (device->m_time.clock() == DeviceClock::Virtual)
        return fail(error, "the device runs on the virtual clock: its screen moves only when it is told to wait "
                           "(boot it with --clock real to watch it live)");
    auto hosts = device->hosts();
    if (!hosts)
        return fail(error, hosts.error().message);
    // The picture itself does not travel over the bus: the view gets the path, and the reply
    // carries just the two flags.
    auto frame = device->m_view.frame(**hosts, device->screenStack(), scale, path);
    if (!frame)
        return fail(error, frame.error().message);
    // sd-bus reads each "b" argument as an int, hence 1 and 0.
    return sd_bus_reply_method_return(message, "bb", frame->changed ? 1 : 0, frame->still ? 1 : 0);
}

// Unlike a move or a lift, touching down replies with a text, the report from fingerDown.
int Device::methodFingerDown(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    double x = 0;
    double y = 0;
    int r = 0;
    if (!readPoint(message, error, x, y, r))
        return r;
    auto report = static_cast<Device*>(userdata)->fingerDown(x, y);
    if (!report)
        return fail(error, report.error().message);
    return sd_bus_reply_method_return(message, "s", report->c_str());
}

// Moving and lifting differ only in the last argument given to `move`, so both handlers share this
// body and Lifted is fixed at compile time. A lift carries a point as well, and one off the screen
// is refused before the device sees it.
template <bool Lifted>
int fingerFollowing(Device* device, sd_bus_message* message, sd_bus_error* error, Result<void> (Device::*move)(double, double, bool))
{
    double x = 0;
    double y = 0;
    int r = 0;
    if (!readPoint(message, error, x, y, r))
        return r;
    if (auto moved = (device->*move)(x, y, Lifted); !moved)
        return fail(error, moved.error().message);
    return sd_bus_reply_method_return(message, "");
}

int Device::methodFingerMove(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    return fingerFollowing<false>(static_cast<Device*>(userdata), message, error, &Device::fingerMove);
}

int Device::methodFingerUp(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    return fingerFollowing<true>(static_cast<Device*>(userdata), message, error, &Device::fingerMove);
}

} // namespace nv::sim
