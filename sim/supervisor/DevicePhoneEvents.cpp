// The phone's own events, which the device makes happen and tells its processes of:
// a call coming in or going out and its states, the ringtone picker, the charger
// and the battery level, a banner from an application, a new wallpaper.

#include "sim/supervisor/Device.h"

#include "platform/device/Battery.h"
#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/graphics/UIImage.h"
#include "platform/system/SystemLog.h"

#include <fstream>
#include <iterator>
#include <memory>
#include <vector>

namespace nv::sim {
namespace {

namespace control = nv::device::control;
namespace event = nv::device::control::event;

// sd_bus_error_setf returns a negative errno value once the error is filled in, so a handler that
// returns this result makes sd-bus send the error as the reply. The "%s" keeps a percent sign in
// the message from being read as a format.
int fail(sd_bus_error* error, const std::string& message)
{
    return sd_bus_error_setf(error, control::kControlError, "%s", message.c_str());
}

int answer(sd_bus_message* message, sd_bus_error* error, const Result<void>& result)
{
    if (!result)
        return fail(error, result.error().message);
    return sd_bus_reply_method_return(message, "");
}

// Answers a call that waited for a process to launch.
void answerLater(sd_bus_message* message, const Result<void>& result)
{
    // The handler may have returned long before this runs, so there is no sd_bus_error left to
    // fill in and the error reply has to be sent by hand.
    if (result)
        sd_bus_reply_method_return(message, "");
    else
        sd_bus_reply_method_errorf(message, control::kControlError, "%s", result.error().message.c_str());
}

// Reads the whole file and decodes it, then drops the picture: only whether decoding works
// matters, so a file with the right extension but other content is refused.
Result<void> readablePicture(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return Error{"cannot read " + path};
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!UIImage::imageWithData(bytes))
        return Error{path + " is not a PNG or JPEG picture"};
    return {};
}

} // namespace

// Runs `then` exactly once on the paths handled here: at once if the child is up, at once with the
// error if it cannot be started, otherwise it is queued on the child. Callers must therefore cope
// with `then` running before this returns.
void Device::whenLaunched(Child& child, std::function<void(Result<void>)> then)
{
    if (child.pid && child.launched)
        return then({});
    if (!child.pid) {
        if (auto started = start(child); !started)
            return then(started.error());
    }
    // A child that has a pid but has not launched yet comes straight here without a second start,
    // so several callers can wait for one launch.
    child.afterLaunch.push_back(std::move(then));
}

// Expects the call screen to be launched already, which methodCall ensures through whenLaunched.
// The first tell that fails ends the sequence; methodCall then clears the number and
// callScreenShown.
Result<void> Device::beginCall(const std::string& direction, const std::string& number)
{
    // A call wakes the screen and takes the front from the application there.
    if (!m_foreground.screenOn) {
        m_foreground.screenOn = true;
        NV_TRY(tell(kShell.executable, event::kWake));
    }
    // Closing the control center and leaving the front are alternatives. On a locked screen
    // without the control center neither is done.
    if (m_foreground.controlCenterOpen) {
        m_foreground.controlCenterOpen = false;
        NV_TRY(tell(kShell.executable, event::kControlCenter, {"close"}));
    } else if (!m_foreground.locked) {
        NV_TRY(leaveFront(false));
    }
    m_foreground.callScreenShown = true;
    // The two processes get the same facts in a different order: an incoming call from 555 is
    // {"incoming", "555"} for the call screen and {"begin", "555", "incoming"} for the shell.
    NV_TRY(tell(kCallScreen.executable, event::kCall, {direction, number}));
    return tell(kShell.executable, event::kCall, {"begin", number, direction});
}

Result<void> Device::endCall(const std::string& how)
{
    // The call screen hears whether it was "end" or "hangup", the shell just "end". The state is
    // cleared after this tell succeeds, so if it fails the call still counts as in progress and
    // can be ended again.
    NV_TRY(tell(kCallScreen.executable, event::kCall, {how}));
    m_foreground.callScreenShown = false;
    m_callNumber.reset();
    NV_TRY(tell(kShell.executable, event::kCall, {"end"}));
    // The application is activated again only if it can be seen: screen on, not locked, no control
    // center over it.
    if (!m_foreground.locked && m_foreground.screenOn && !m_foreground.controlCenterOpen && m_foreground.frontApplication)
        return tell(*m_foreground.frontApplication, event::kActivate);
    return {};
}

int Device::methodCall(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* whatText = nullptr;
    const char* numberText = nullptr;
    if (int r = sd_bus_message_read(message, "ss", &whatText, &numberText); r < 0)
        return r;
    const std::string what = whatText;
    const std::string number = numberText;
    if (what == "incoming" || what == "outgoing") {
        if (device->m_callNumber)
            return fail(error, "call " + what + ": a call with " + *device->m_callNumber + " is in progress");
        if (number.empty())
            return fail(error, "call " + what + ": expected a number");
        // Set before the launch is waited for, so a second call arriving meanwhile is refused as
        // already in progress.
        device->m_callNumber = number;
        // Holds a reference to the message, which sd-bus would otherwise release after the handler
        // returns, until the reply is sent.
        auto waiting = std::shared_ptr<sd_bus_message>(sd_bus_message_ref(message), sd_bus_message_unref);
        device->whenLaunched(device->child(kCallScreen), [device, what, number, waiting](Result<void> launched) {
            Result<void> begun = launched ? device->beginCall(what, number) : launched;
            if (!begun) {
                // Undoes the claim on the number whether the launch or beginCall failed; otherwise
                // each later call would be refused.
                device->m_callNumber.reset();
                device->m_foreground.callScreenShown = false;
            }
            answerLater(waiting.get(), begun);
        });
        // A value that is not negative tells sd-bus to send no error itself; answerLater sends the
        // reply.
        return 1;
    }
    if (what != "alerting" && what != "connect" && what != "hold" && what != "end" && what != "hangup")
        return fail(error, "call " + what + ": expected incoming, outgoing, alerting, connect, hold, end or hangup");
    // From here on the word is a known one that acts on a call, so one must exist. "alerting",
    // "connect" and "hold" go to the call screen alone and change no state here.
    if (!device->m_callNumber)
        return fail(error, "call " + what + ": no call is in progress");
    if (what == "end" || what == "hangup")
        return answer(message, error, device->endCall(what));
    return answer(message, error, device->tell(kCallScreen.executable, event::kCall, {what}));
}

int Device::methodRingtonePicker(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    auto* device = static_cast<Device*>(userdata);
    auto waiting = std::shared_ptr<sd_bus_message>(sd_bus_message_ref(message), sd_bus_message_unref);
    // The callback keeps this reference, so the Child must stay where it is in memory until the
    // launch is over.
    Child& screen = device->child(kCallScreen);
    device->whenLaunched(screen, [device, &screen, waiting](Result<void> launched) {
        Result<void> shown = launched ? device->tell(kCallScreen.executable, event::kRingtonePicker) : launched;
        // The picker is asked for first and the call screen comes to the front only if that
        // succeeded, so a refusal leaves the front as it was.
        if (shown)
            shown = device->bringToFront(screen);
        answerLater(waiting.get(), shown);
    });
    return 1;
}

int Device::methodPower(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* sourceText = nullptr;
    if (int r = sd_bus_message_read(message, "s", &sourceText); r < 0)
        return r;
    const std::string source = sourceText;
    // Starts from the stored status so that the level survives: at 40 percent, "wired" sets the
    // charging state and the cable adapter and leaves 40.
    nv::device::BatteryStatus status = nv::device::readBatteryStatus();
    if (source == "wired" || source == "wireless") {
        status.state = UIDeviceBatteryStateCharging;
        status.adapter = source == "wired" ? nv::device::cableAdapter() : nv::device::wirelessAdapter();
    } else if (source == "unplugged") {
        status.state = UIDeviceBatteryStateUnplugged;
        status.adapter.reset();
    } else {
        return fail(error, "power " + source + ": expected wired, wireless or unplugged");
    }
    // The battery's state is the device's before the shell hears of the change.
    if (auto written = nv::device::writeBatteryStatus(status); !written)
        return fail(error, "power: " + written.error().message);
    return answer(message, error, device->tell(kShell.executable, event::kBattery));
}

int Device::methodBattery(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    int percent = 0;
    if (int r = sd_bus_message_read(message, "i", &percent); r < 0)
        return r;
    // Both ends are allowed: 0 and 100 pass, -1 and 101 are refused before the stored status is
    // touched. Below, only the level changes, so the charging state and adapter stay.
    if (percent < 0 || percent > 100)
        return fail(error, "battery " + std::to_string(percent) + ": expected a percentage from 0 to 100");
    nv::device::BatteryStatus status = nv::device::readBatteryStatus();
    status.level = percent;
    if (auto written = nv::device::writeBatteryStatus(status); !written)
        return fail(error, "battery: " + written.error().message);
    return answer(message, error, device->tell(kShell.executable, event::kBattery));
}

int Device::methodBanner(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* bundle = nullptr;
    const char* text = nullptr;
    if (int r = sd_bus_message_read(message, "ss", &bundle, &text); r < 0)
        return r;
    // The lookup also serves as the check of the identifier: without a display name the shell is
    // told nothing.
    auto name = bannerDisplayName(bundle);
    if (!name)
        return fail(error, std::string("unknown bundle identifier ") + bundle);
    return answer(message, error, device->tell(kShell.executable, event::kBanner, {bundle, std::string(*name), text}));
}

int Device::methodWallpaper(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* pathText = nullptr;
    if (int r = sd_bus_message_read(message, "s", &pathText); r < 0)
        return r;
    const std::string path = pathText;
    // An empty path skips the check and reaches the shell as it is. Any other path is tried here
    // first, so the caller learns of a bad picture before the shell hears of it.
    if (!path.empty()) {
        if (auto readable = readablePicture(path); !readable)
            return fail(error, "wallpaper: " + readable.error().message);
    }
    return answer(message, error, device->tell(kShell.executable, event::kWallpaper, {path}));
}

} // namespace nv::sim
