#pragma once
// The running device inside the supervisor (Supervisor.h): its processes, what is in
// front, its clock and the control interface it serves. Device.cpp runs the
// processes; DeviceMethods.cpp answers the control methods.

#include "platform/notify/SdBus.h"
#include "sim/control/ControlClient.h"
#include "sim/device/Hosts.h"
#include "sim/supervisor/DeviceTime.h"
#include "sim/supervisor/Foreground.h"
#include "sim/supervisor/ScreenView.h"
#include "sim/supervisor/Supervisor.h"

#include <signal.h>
#include <systemd/sd-event.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nv::sim {

struct SourceUnref {
    void operator()(sd_event_source* source) const { sd_event_source_unref(source); }
};
using EventSource = std::unique_ptr<sd_event_source, SourceUnref>;
struct MessageUnref {
    void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
};
// A method call whose answer waits for an event (a launch, an exit).
using PendingCall = std::unique_ptr<sd_bus_message, MessageUnref>;

class Device;

// A process the device started (or will start again).
struct Child {
    Child(Device* owner, HostApplication application) : device(owner), host(application) {}

    Device* device;
    HostApplication host;
    pid_t pid = 0;
    EventSource watch;
    EventSource restartTimer;
    std::chrono::steady_clock::time_point started;
    bool launched = false;
    int restarts = 0;
    int quickEnds = 0;
    std::string lastEnd;
    std::vector<PendingCall> waitingForLaunch;
    std::vector<PendingCall> waitingForExit;
    // What the device does once the process has launched (or an error if it ends first).
    std::vector<std::function<void(Result<void>)>> afterLaunch;
};

class Device {
public:
    explicit Device(const SupervisorOptions& options) : m_options(options) {}
    int run();

    // Why a point cannot be touched (off the portrait screen); empty when it can.
    static std::string offScreen(double x, double y);

private:
    // The methods of the device's control interface (DeviceMethods.cpp).
    static const sd_bus_vtable kVtable[];
    static int methodStatus(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodOpen(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodQuit(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodScreenshot(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodStroke(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodWait(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodTapText(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodTexts(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodViews(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodPress(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodUnlock(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodControlCenter(sd_bus_message* message, void* device, sd_bus_error* error);
    // The phone's own events (DevicePhoneEvents.cpp): calls, the ringtone picker, the
    // charger and the battery level, banners, the wallpaper.
    static int methodCall(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodRingtonePicker(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodPower(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodBattery(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodBanner(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodWallpaper(sd_bus_message* message, void* device, sd_bus_error* error);
    // The device's live window (DeviceView.cpp): its frames, and a finger moved as
    // the person moves the mouse.
    static int methodFrame(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodFingerDown(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodFingerMove(sd_bus_message* message, void* device, sd_bus_error* error);
    static int methodFingerUp(sd_bus_message* message, void* device, sd_bus_error* error);
    // DeviceKeyboard.cpp
    static int methodType(sd_bus_message* message, void* device, sd_bus_error* error);
    // The process whose first responder gets what is typed.
    std::string typingTarget() const;

    // What is in front, and the calls each move sends the shell and the applications
    // (DeviceForeground.cpp).
    Result<void> tell(std::string_view executable, std::string_view event, const std::vector<std::string>& arguments = {});
    Result<void> pressLock();
    Result<void> pressHome();
    Result<void> unlock();
    Result<void> setControlCenter(bool open);
    Result<void> bringToFront(const Child& child);
    Result<void> leaveFront(bool toBackground);
    Result<void> beginCall(const std::string& direction, const std::string& number);
    Result<void> endCall(const std::string& how);
    // Runs `then` once the process has launched, starting it if needed.
    void whenLaunched(Child& child, std::function<void(Result<void>)> then);

    Result<void> takeLock();
    Result<void> startBus();
    Result<void> connect();
    Result<void> start(Child& child);
    Child& child(const HostApplication& host);
    Child* childWithBundle(const std::string& bundle);
    bool running(std::string_view executable) const;
    void scheduleRestart(Child& child);
    void onExit(Child& child, const siginfo_t& info);
    void onNameOwner(const std::string& name, const std::string& owner);
    void beginStop();
    void finishIfAllEnded();
    void finish();
    void tellStarter(const std::string& line);

    // What the screen shows now, bottom to top.
    std::vector<ScreenLayer> screenStack() const;
    // The device's processes, asked over a connection of their own.
    Result<ControlClient*> hosts();
    // One finger on the screen along the path (ControlClient::stroke); the report
    // when no view took it.
    Result<std::string> performStroke(const std::vector<StrokePoint>& path);
    // The finger of a stroke or of the live window: down on the topmost layer with a
    // view under it (the answer as performStroke's), then moved and lifted there.
    Result<std::string> fingerDown(double x, double y);
    Result<void> fingerMove(double x, double y, bool lifted);
    // Lets time pass on the device's clock, for every running process.
    Result<void> passTime(double seconds);

    static int onChild(sd_event_source*, const siginfo_t* info, void* child);
    static int onTerminate(sd_event_source*, const struct signalfd_siginfo*, void* device);
    static int onNameOwnerChanged(sd_bus_message* message, void* device, sd_bus_error*);

    SupervisorOptions m_options;
    sd_event* m_event = nullptr;
    notify::BusHandle m_bus;
    notify::SlotHandle m_object;
    notify::SlotHandle m_nameWatch;
    EventSource m_stopTimer;
    std::vector<EventSource> m_signals;
    std::map<std::string, Child, std::less<>> m_children; // by executable
    std::optional<ControlClient> m_hosts;
    Foreground m_foreground;
    std::optional<std::string> m_callNumber; // the call in progress
    struct Finger {
        std::string executable;
        std::int64_t touch = 0;
    };
    std::optional<Finger> m_finger; // on the screen
    ScreenView m_view;
    DeviceTime m_time{m_options.clock};
    int m_lockFd = -1;
    bool m_stopping = false;
};

} // namespace nv::sim
