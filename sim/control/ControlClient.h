#pragma once
// The C++ client of a device's control interface (ControlProtocol.h), for nivoractl
// and end-to-end tests: it speaks to the supervisor of the device folder that is
// the current device root, and through it to the device's processes.

#include "platform/foundation/Result.h"
#include "platform/notify/SdBus.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <memory>
#include <string>
#include <vector>

namespace nv::sim {

struct ProcessStatus {
    std::string executable;
    std::string bundleIdentifier;
    pid_t pid = 0;       // 0 when the process is not running
    std::string state;   // "running", "launching", "restarting", "ended", with restarts
    std::string lastEnd; // how it last ended, "killed by signal 9 (KILL)"; empty if never
};

// A finger's path: where it is, and when (seconds from the first point).
struct StrokePoint {
    double x = 0;
    double y = 0;
    double time = 0;
};

struct ShownText {
    double x = 0, y = 0, width = 0, height = 0; // screen frame in points
    std::string text;
};

struct HostPing {
    std::string executable;
    std::string bundleIdentifier;
    pid_t pid = 0;
};

// What a frame of the live window brought (ControlClient::frame).
struct ViewFrame {
    bool changed = false; // the pixels differ from the last frame's
    bool still = false;   // no process drew: nothing moves until one says its screen changed
};

class ControlClient {
public:
    // Connects to the running device; an error says when it is not running.
    static Result<ControlClient> connect();

    Result<std::vector<ProcessStatus>> status();
    // Starts the application if it is not running and returns once it has launched.
    Result<void> open(const std::string& bundleIdentifier);
    // Ends the application's process and returns once it has ended.
    Result<void> quit(const std::string& bundleIdentifier);
    // The screen as a PNG file, `scale` pixels per point.
    Result<void> screenshot(const std::string& path, double scale);
    // One finger down at the first point, along the others in their time, up at the
    // last. The answer is empty, or says that no view took the touch (only a window's
    // background was under the finger, as while a transition runs).
    Result<std::string> stroke(const std::vector<StrokePoint>& path);
    // Types the text into the first responder of what is in front: the shell while
    // locked or under the control center, otherwise the application in front.
    Result<void> type(const std::string& text);
    // Lets `seconds` pass on the device's clock.
    Result<void> wait(double seconds);
    // Taps the topmost visible view that shows the text.
    Result<void> tapText(const std::string& text);
    // The texts on screen, top to bottom.
    Result<std::vector<std::string>> texts();
    // The view trees of the windows on screen, top first; of one process, or of all.
    Result<std::string> views(const std::string& process);

    // The side button ("lock") or the home button ("home").
    Result<void> press(const std::string& button);
    Result<void> unlock();
    Result<void> controlCenter(bool open);

    // The phone's own events (ControlClientPhone.cpp). A call: "incoming" or
    // "outgoing" with the number (returns once the call screen shows it), then
    // "alerting", "connect", "hold", "end" (the other side) or "hangup" (here).
    Result<void> phoneCall(const std::string& what, const std::string& number = "");
    Result<void> ringtonePicker();
    // "wired", "wireless" or "unplugged".
    Result<void> power(const std::string& source);
    Result<void> battery(int percent);
    Result<void> banner(const std::string& bundleIdentifier, const std::string& text);
    // A PNG or JPEG file, or "" for none.
    Result<void> wallpaper(const std::string& path);

    // The live window on the device (ControlClientView.cpp). The screen at `scale`
    // into a mapped pixel file (SharedPixels.h) at `path`, made if needed; an error on
    // the virtual clock, where the screen only moves when the device is told to wait.
    Result<ViewFrame> frame(double scale, const std::string& path);
    // A finger put on the screen, moved and lifted as a person does it, each when it
    // happens (on the real clock). fingerDown's answer is as stroke's.
    Result<std::string> fingerDown(double x, double y);
    Result<void> fingerMove(double x, double y);
    Result<void> fingerUp(double x, double y);
    // Hears the processes' ScreenChanged signals (ScreenActivity.h) from now on.
    Result<void> watchScreenChanges();
    // The bus's descriptor and the events to poll it for, to wait for a signal.
    int busDescriptor() const;
    short busEvents() const;
    // Takes in what arrived on the bus; true when a process said its screen changed
    // since the last call.
    Result<bool> screenChanged();

    // A host process's own methods (ControlHandlers.h), asked directly.
    Result<void> event(const std::string& executable, const std::string& name, const std::vector<std::string>& arguments);
    Result<HostPing> ping(const std::string& executable);
    // False when the layer shows nothing (no file is written then).
    Result<bool> render(const std::string& executable, int layer, double scale, const std::string& path);
    // A DrawOutcome (ControlHandlers.h).
    Result<int> draw(const std::string& executable, int layer, double scale, const std::string& path);
    // The touch's id, or nullopt when no view of the layer takes it.
    Result<std::optional<std::int64_t>> touchDown(const std::string& executable, int layer, double x, double y);
    Result<void> touchMove(const std::string& executable, std::int64_t touch, double x, double y);
    Result<void> touchUp(const std::string& executable, std::int64_t touch, double x, double y);
    Result<bool> touchReachesNoView(const std::string& executable, std::int64_t touch);
    Result<void> typeText(const std::string& executable, const std::string& text);
    // A process's virtual clock, in device nanoseconds (ProcessClock.h).
    Result<std::optional<std::int64_t>> clockNextDue(const std::string& executable);
    Result<void> clockAdvance(const std::string& executable, std::int64_t deviceTime);
    // True when the process ran anything.
    Result<bool> clockRunUntilIdle(const std::string& executable);
    Result<std::string> processViews(const std::string& executable, int layer);
    Result<std::vector<ShownText>> processTexts(const std::string& executable, int layer);

    // Over the device's bus, without asking whether the supervisor runs (the
    // supervisor's own calls to its processes).
    static Result<ControlClient> overBus();

private:
    struct MessageUnref {
        void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
    };
    using Message = std::unique_ptr<sd_bus_message, MessageUnref>;
    using Arguments = std::function<int(sd_bus_message*)>;

    explicit ControlClient(notify::BusHandle bus) : m_bus(std::move(bus)) {}

    // Calls a method of a process's control object and returns the reply, or the
    // error the process answered with.
    Result<Message> call(const std::string& process, const char* method, const Arguments& arguments = nullptr,
                         std::chrono::seconds timeout = std::chrono::seconds(30));

    notify::BusHandle m_bus;
    // Set by the signal's handler; on the heap, so that it stays put when the client moves.
    std::unique_ptr<bool> m_screenChanged = std::make_unique<bool>(false);
    notify::SlotHandle m_screenChangeMatch;
};

} // namespace nv::sim
