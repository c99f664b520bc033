/*
 * Answers the control interface's calls on the supervisor's loop. A handler reads its arguments,
 * checks them, and passes the work to the foreground moves, the clock or the process connection
 * from hosts(); a refusal goes back as a bus error. Most reply before they return, but Open and
 * Quit may keep the message in the Child record, and onNameOwner or onExit in Device.cpp replies
 * later. Touches share m_finger, which ties a finger to the process it went down in until it is
 * lifted.
 */
#include "sim/supervisor/Device.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIScreen.h"
#include "sim/supervisor/ScreenComposer.h"

#include <cstring>

#include <cmath>
#include <cstdint>

namespace nv::sim {
namespace {

namespace control = nv::device::control;

// sd_bus_error_setf fills the error and returns a negative number; a handler that returns it makes
// sd-bus send the error as the reply.
int fail(sd_bus_error* error, const std::string& message)
{
    return sd_bus_error_setf(error, control::kControlError, "%s", message.c_str());
}

// Answers the call with what the move gave: nothing, or its error.
template <typename Move>
int answer(sd_bus_message* message, sd_bus_error* error, Move move)
{
    if (auto moved = move(); !moved)
        return fail(error, moved.error().message);
    return sd_bus_reply_method_return(message, "");
}

// Two %g numbers take at most 13 characters each, so 64 bytes hold the text with room to spare.
std::string pointText(double x, double y)
{
    char text[64];
    std::snprintf(text, sizeof text, "(%g, %g)", x, y);
    return text;
}

const char* layerName(control::WindowLayer layer)
{
    switch (layer) {
    case control::WindowLayer::AtOrBelowNormal:
        return "normal windows";
    case control::WindowLayer::AboveNormal:
        return "windows above normal";
    case control::WindowLayer::All:
        return "windows";
    }
    return "";
}

} // namespace

// The first string of each method is the signature of its arguments and the second that of its
// reply. They have to change together with the handler: the a(ddd) of Stroke is what the loop in
// methodStroke reads, and the a(ssxss) of Status is what methodStatus appends.
const sd_bus_vtable Device::kVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Status", "", "a(ssxss)", Device::methodStatus, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Open", "s", "", Device::methodOpen, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Quit", "s", "", Device::methodQuit, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Screenshot", "sd", "", Device::methodScreenshot, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Frame", "ds", "bb", Device::methodFrame, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("FingerDown", "dd", "s", Device::methodFingerDown, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("FingerMove", "dd", "", Device::methodFingerMove, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("FingerUp", "dd", "", Device::methodFingerUp, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Stroke", "a(ddd)", "s", Device::methodStroke, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Type", "s", "", Device::methodType, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Wait", "d", "", Device::methodWait, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TapText", "s", "", Device::methodTapText, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Texts", "", "as", Device::methodTexts, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Views", "s", "s", Device::methodViews, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Press", "s", "", Device::methodPress, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Unlock", "", "", Device::methodUnlock, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ControlCenter", "b", "", Device::methodControlCenter, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Call", "ss", "", Device::methodCall, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("RingtonePicker", "", "", Device::methodRingtonePicker, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Power", "s", "", Device::methodPower, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Battery", "i", "", Device::methodBattery, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Banner", "ss", "", Device::methodBanner, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Wallpaper", "s", "", Device::methodWallpaper, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_VTABLE_END,
};

// Builds the reply by hand because it is an array. The first failure stays in r, the later appends
// are skipped, and the half-built message is released by its owner.
int Device::methodStatus(sd_bus_message* message, void* userdata, sd_bus_error*)
{
    auto* device = static_cast<Device*>(userdata);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(message, &reply);
    if (r < 0)
        return r;
    PendingCall owned(reply);
    r = sd_bus_message_open_container(reply, 'a', "(ssxss)");
    for (const auto& [executable, child] : device->m_children) {
        // A pid tells a live process from one that is gone, then launched or the restart timer
        // tells the two cases of each apart. A shell brought back twice reads as running,
        // restarted 2 times; an application opened again does not count as restarted, since the
        // restart timer alone raises the count.
        std::string state = child.pid ? (child.launched ? "running" : "launching")
                                      : (child.restartTimer ? "restarting" : "ended");
        if (child.restarts)
            state += ", restarted " + std::to_string(child.restarts) + (child.restarts == 1 ? " time" : " times");
        // The x type takes a 64-bit argument and the call is variadic, so the pid has to be
        // widened by hand.
        if (r >= 0)
            r = sd_bus_message_append(reply, "(ssxss)", executable.c_str(), std::string(child.host.bundleIdentifier).c_str(),
                                      static_cast<std::int64_t>(child.pid), state.c_str(), child.lastEnd.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    if (r < 0)
        return r;
    // With a null bus sd-bus sends on the connection the message was made for.
    return sd_bus_send(nullptr, reply, nullptr);
}

// There are three cases: a launched application comes to the front at once, one that is still
// launching gets this call added to its queue, and one without a process is started first. The
// shell is refused, as it is not an application that can be put in front.
int Device::methodOpen(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* bundle = nullptr;
    int r = sd_bus_message_read(message, "s", &bundle);
    if (r < 0)
        return r;
    auto host = hostWithBundle(bundle);
    if (!host)
        return sd_bus_error_setf(error, control::kControlError, "unknown bundle identifier %s", bundle);
    if (host->executable == kShell.executable)
        return sd_bus_error_setf(error, control::kControlError, "the shell is always open: press home to see it");
    Child& child = device->child(*host);
    if (child.pid && child.launched) {
        if (auto fronted = device->bringToFront(child); !fronted)
            return fail(error, fronted.error().message);
        return sd_bus_reply_method_return(message, "");
    }
    if (!child.pid) {
        if (auto started = device->start(child); !started)
            return sd_bus_error_setf(error, control::kControlError, "%s", started.error().message.c_str());
    }
    // The extra reference keeps the message alive after the handler returns. Returning 1 marks the
    // call as handled with no reply yet: onNameOwner replies once the application is in front, or
    // onExit if it ends before that.
    child.waitingForLaunch.emplace_back(sd_bus_message_ref(message));
    return 1;
}

// Asks the process to end with SIGTERM and leaves the reply to onExit, so the caller hears back
// when the process is really gone. Quitting an application that is not running succeeds at once.
int Device::methodQuit(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* bundle = nullptr;
    int r = sd_bus_message_read(message, "s", &bundle);
    if (r < 0)
        return r;
    auto host = hostWithBundle(bundle);
    if (!host)
        return sd_bus_error_setf(error, control::kControlError, "unknown bundle identifier %s", bundle);
    if (host->executable == kShell.executable)
        return sd_bus_error_setf(error, control::kControlError, "the shell cannot be quit");
    Child* child = device->childWithBundle(bundle);
    if (!child || !child->pid)
        return sd_bus_reply_method_return(message, "");
    // Cleared before the signal is sent, so onExit does not find the application in front and send
    // the shell home a second time.
    if (device->m_foreground.frontApplication == host->executable) {
        device->m_foreground.frontApplication.reset();
        if (auto told = device->tell(kShell.executable, device::control::event::kHome); !told)
            return fail(error, told.error().message);
    }
    ::kill(child->pid, SIGTERM);
    child->waitingForExit.emplace_back(sd_bus_message_ref(message));
    return 1;
}


int Device::methodScreenshot(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* path = nullptr;
    double scale = 0;
    if (int r = sd_bus_message_read(message, "sd", &path, &scale); r < 0)
        return r;
    // Written as a negated range so that NaN, which fails every comparison, is refused too.
    if (!(scale > 0 && scale <= 8))
        return fail(error, "scale " + std::to_string(scale) + ": expected a number above 0, at most 8");
    auto hosts = device->hosts();
    if (!hosts)
        return fail(error, hosts.error().message);
    // The layers come from the running processes, bottom to top, and are put together into one
    // picture at the given scale.
    auto layers = composeScreen(**hosts, device->screenStack(), scale);
    if (!layers)
        return fail(error, layers.error().message);
    if (auto written = render::writePNG(layers->screen.get(), path); !written)
        return fail(error, written.error().message);
    return sd_bus_reply_method_return(message, "");
}

// Checks the whole path before the finger goes down, so a refused stroke has touched nothing and
// let no time pass.
int Device::methodStroke(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    std::vector<StrokePoint> path;
    int r = sd_bus_message_enter_container(message, 'a', "(ddd)");
    StrokePoint point;
    // The read gives a positive number for each point, 0 at the end of the array and a negative
    // one on failure, which the check after the loop returns.
    while (r >= 0 && (r = sd_bus_message_read(message, "(ddd)", &point.x, &point.y, &point.time)) > 0)
        path.push_back(point);
    if (r < 0)
        return r;
    if (path.empty())
        return fail(error, "a touch needs at least one point");
    double previous = path.front().time;
    for (const StrokePoint& p : path) {
        if (std::string off = offScreen(p.x, p.y); !off.empty())
            return fail(error, off);
        // Equal times are allowed, and the first point is compared with itself. The negated form
        // also refuses NaN.
        if (!(p.time >= previous))
            return fail(error, "the points of a touch must follow each other in time");
        previous = p.time;
    }
    auto performed = device->performStroke(path);
    if (!performed)
        return fail(error, performed.error().message);
    return sd_bus_reply_method_return(message, "s", performed->c_str());
}

// The edges count as on the screen: x may be 0 or exactly the width. NaN fails the comparisons and
// so is reported as off.
std::string Device::offScreen(double x, double y)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    if (x >= 0 && y >= 0 && x <= screen.size.width && y <= screen.size.height)
        return "";
    return pointText(x, y) + " is off the screen (" + pointText(screen.size.width, screen.size.height) + " points, portrait)";
}

// Needs at least one point; methodStroke checks for that and methodTapText passes two. The times
// matter by their differences: points at 2.0, 2.1 and 2.4 let 0.1 s and then 0.3 s pass, and the
// finger is lifted at the last one.
Result<std::string> Device::performStroke(const std::vector<StrokePoint>& path)
{
    std::string report = NV_TRY(fingerDown(path.front().x, path.front().y));
    for (size_t i = 1; i < path.size(); ++i) {
        NV_TRY(passTime(path[i].time - path[i - 1].time));
        NV_TRY(fingerMove(path[i].x, path[i].y, i + 1 == path.size()));
    }
    // The loop does not run for a single point, so the finger is lifted here, where it went down
    // and with no time in between.
    if (path.size() == 1)
        NV_TRY(fingerMove(path[0].x, path[0].y, true));
    return report;
}

// Sets m_finger to the process and touch that the later moves go to. A touch that no window takes
// is an error; one that reaches a window but no view in it succeeds with a report, so the stroke
// goes on.
Result<std::string> Device::fingerDown(double x, double y)
{
    if (!m_foreground.screenOn)
        return Error{"the screen is off: no view takes a touch"};
    auto hosts = this->hosts();
    if (!hosts)
        return hosts.error();
    // The result is dropped because the process may be gone. fingerMove clears m_finger before it
    // sends the lift, so even a failed one leaves the loop below free to run.
    if (m_finger) // a finger left down (its process ended, or the window closed) is lifted first
        (void)fingerMove(x, y, true);

    // The touch goes to the topmost layer with a view under the finger, and stays there.
    auto stack = screenStack();
    // The stack is ordered bottom to top, so it is walked backwards. An error from a layer ends
    // the search, while an empty answer means that the layer has nothing there and the next one
    // down is asked.
    for (auto it = stack.rbegin(); it != stack.rend() && !m_finger; ++it) {
        auto touch = (*hosts)->touchDown(it->executable, static_cast<int>(it->layer), x, y);
        if (!touch)
            return touch.error();
        if (*touch)
            m_finger = Finger{it->executable, **touch};
    }
    if (!m_finger)
        return Error{"no view takes a touch at " + pointText(x, y)};
    std::string report;
    if (NV_TRY((*hosts)->touchReachesNoView(m_finger->executable, m_finger->touch))) {
        report = "no view takes the touch at " + pointText(x, y) + ": only " + m_finger->executable
            + "'s window is there (its content ignores touches, as during a transition)";
        nv::syslog::write(report);
    }
    return report;
}

// Follows the process that took the touch, even if another window has come above it since.
Result<void> Device::fingerMove(double x, double y, bool lifted)
{
    if (!m_finger)
        return Error{"no finger is on the screen"};
    auto hosts = this->hosts();
    if (!hosts)
        return hosts.error();
    // Copied because a lift clears m_finger before the call goes out; a failed lift then leaves no
    // finger behind.
    const Finger finger = *m_finger;
    if (lifted)
        m_finger.reset();
    return lifted ? (*hosts)->touchUp(finger.executable, finger.touch, x, y)
                  : (*hosts)->touchMove(finger.executable, finger.touch, x, y);
}

int Device::methodWait(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    double seconds = 0;
    if (int r = sd_bus_message_read(message, "d", &seconds); r < 0)
        return r;
    // Zero is allowed. Negative numbers, NaN and infinity are refused before they can reach the
    // device's clock.
    if (!(seconds >= 0 && std::isfinite(seconds)))
        return fail(error, "wait " + std::to_string(seconds) + ": expected a number of seconds, at least 0");
    return answer(message, error, [&] { return static_cast<Device*>(userdata)->passTime(seconds); });
}

// Taps the first shown text that equals the argument in full; a part of a text does not match.
int Device::methodTapText(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* text = nullptr;
    if (int r = sd_bus_message_read(message, "s", &text); r < 0)
        return r;
    auto hosts = device->hosts();
    if (!hosts)
        return fail(error, hosts.error().message);
    auto texts = readableTexts(**hosts, device->screenStack());
    if (!texts)
        return fail(error, texts.error().message);
    for (const ShownText& shown : *texts) {
        if (shown.text != text)
            continue;
        // The middle of the text's frame: x 20 with width 100 gives 70.
        const double x = shown.x + shown.width / 2;
        const double y = shown.y + shown.height / 2;
        // Two points at the same place make a tap: the finger goes down, the device's clock moves
        // on by kTapHold, and the finger is lifted.
        if (auto tapped = device->performStroke({{x, y, 0}, {x, y, nv::ui::TouchDriver::kTapHold}}); !tapped)
            return fail(error, tapped.error().message);
        return sd_bus_reply_method_return(message, "");
    }
    return fail(error, std::string("no visible view shows \"") + text + "\"");
}

int Device::methodTexts(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    auto hosts = device->hosts();
    if (!hosts)
        return fail(error, hosts.error().message);
    auto texts = readableTexts(**hosts, device->screenStack());
    if (!texts)
        return fail(error, texts.error().message);
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(message, &reply);
    if (r < 0)
        return r;
    // Releases the reply on each way out, including a failed append.
    PendingCall owned(reply);
    r = sd_bus_message_open_container(reply, 'a', "s");
    for (const ShownText& shown : *texts) {
        if (r >= 0)
            r = sd_bus_message_append(reply, "s", shown.text.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    return r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
}

// With a process name it gives that process's layers, otherwise those of the whole screen. A
// process that runs but has no layer on the screen gives an empty text, not an error.
int Device::methodViews(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* process = nullptr;
    if (int r = sd_bus_message_read(message, "s", &process); r < 0)
        return r;
    const std::string only = process;
    if (!only.empty() && !device->running(only))
        return fail(error, only + " is not running");
    auto hosts = device->hosts();
    if (!hosts)
        return fail(error, hosts.error().message);
    auto stack = device->screenStack();
    std::string text;
    // Walked backwards so that the topmost layer comes first in the text.
    for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
        if (!only.empty() && it->executable != only)
            continue;
        auto views = (*hosts)->processViews(it->executable, static_cast<int>(it->layer));
        if (!views)
            return fail(error, views.error().message);
        text += it->executable + " (" + layerName(it->layer) + "):\n" + *views;
    }
    return sd_bus_reply_method_return(message, "s", text.c_str());
}


int Device::methodPress(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    auto* device = static_cast<Device*>(userdata);
    const char* button = nullptr;
    if (int r = sd_bus_message_read(message, "s", &button); r < 0)
        return r;
    // Any other name is refused with the two that are accepted, and the device's state stays as it
    // was.
    const std::string pressed = button;
    if (pressed == "lock")
        return answer(message, error, [&] { return device->pressLock(); });
    if (pressed == "home")
        return answer(message, error, [&] { return device->pressHome(); });
    return fail(error, "press " + pressed + ": expected home or lock");
}

int Device::methodUnlock(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    return answer(message, error, [&] { return static_cast<Device*>(userdata)->unlock(); });
}

int Device::methodControlCenter(sd_bus_message* message, void* userdata, sd_bus_error* error)
{
    // sd-bus stores a boolean as an int; a bool here would be too small for what it writes.
    int open = 0;
    if (int r = sd_bus_message_read(message, "b", &open); r < 0)
        return r;
    return answer(message, error, [&] { return static_cast<Device*>(userdata)->setControlCenter(open != 0); });
}

} // namespace nv::sim
