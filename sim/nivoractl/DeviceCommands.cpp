// device ...: boots, stops and drives a simulated device (its supervisor, its host
// processes and their control interface).

#include "platform/device/DeviceEnvironment.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/TouchDriver.h"
#include "sim/control/ControlClient.h"
#include "sim/device/DeviceBoot.h"
#include "sim/device/DeviceLayout.h"
#include "sim/device/DeviceRecords.h"
#include "sim/device/Hosts.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/DeviceArguments.h"
#include "sim/nivoractl/DeviceConnection.h"
#include "sim/nivoractl/DeviceContentCommands.h"
#include "sim/nivoractl/DevicePhoneCommands.h"
#include "sim/nivoractl/DeviceScenario.h"
#include "sim/nivoractl/DeviceViewCommand.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

// POSIX leaves it to the program to declare this variable; shell() copies the environment from it.
extern char** environ;

namespace nivoractl {
namespace {

// Reads pairs of flag and value in either order, each flag at most once. All words are checked
// before a running device is looked for, so wrong usage is reported first.
void boot(const std::vector<std::string>& arguments, const std::string& usage)
{
    nv::sim::DeviceClock clock = nv::sim::DeviceClock::Real;
    std::string profile = "iphone";
    bool clockGiven = false, profileGiven = false;
    for (size_t i = 0; i < arguments.size(); i += 2) {
        // An odd number of words leaves the last flag without a value.
        if (i + 1 == arguments.size())
            throw CommandError(usage);
        const std::string& flag = arguments[i];
        const std::string& value = arguments[i + 1];
        // A repeated flag or an unknown clock fails this test and falls through to the usage error
        // at the end of the chain.
        if (flag == "--clock" && !clockGiven && (value == "real" || value == "virtual")) {
            clock = value == "virtual" ? nv::sim::DeviceClock::Virtual : nv::sim::DeviceClock::Real;
            clockGiven = true;
        } else if (flag == "--profile" && !profileGiven) {
            // An unknown profile gets a message of its own, which says more than the usage line
            // would.
            if (auto known = nv::device::profileNamed(value); !known)
                throw CommandError("device boot: " + known.error().message);
            profile = value;
            profileGiven = true;
        } else {
            throw CommandError(usage);
        }
    }
    // Must come before the boot, so that a second supervisor is not started on a device that
    // already has one.
    if (auto running = nv::sim::runningSupervisor())
        throw CommandError("device boot: the device is already running (supervisor pid " + std::to_string(*running) + ")");
    auto pid = nv::sim::bootDevice(clock, profile);
    // The input was already accepted, so a failed boot is a runtime_error and not a CommandError.
    if (!pid)
        throw std::runtime_error("device boot: " + pid.error().message);
    std::cout << "the device is running: supervisor pid " << *pid << ", "
              << (clock == nv::sim::DeviceClock::Virtual ? "virtual" : "real") << " clock, " << profile << "\n";
}

void stop(const std::vector<std::string>&, const std::string&)
{
    if (auto stopped = nv::sim::stopDevice(); !stopped)
        throw CommandError("device stop: " + stopped.error().message);
    std::cout << "the device stopped\n";
}

void status(const std::vector<std::string>&, const std::string&)
{
    auto client = connected();
    auto processes = checked(client.status(), "device status");
    std::cout << "the device is running: supervisor pid " << *nv::sim::runningSupervisor() << "\n";
    for (const auto& process : processes) {
        std::cout << process.executable << " (" << process.bundleIdentifier << "): " << process.state;
        // A pid of 0 stands for no process, so a host that is not running shows only its state.
        if (process.pid)
            std::cout << ", pid " << process.pid;
        // Left out when there is no recorded end, so the line then stops after the state or pid.
        if (!process.lastEnd.empty())
            std::cout << "; last ended: " << process.lastEnd;
        std::cout << "\n";
    }
}

// Refuses a mistyped identifier before any connection is made, so open and quit report it even
// when no device is running.
void requireHost(const std::string& bundle)
{
    if (!nv::sim::hostWithBundle(bundle))
        throw CommandError("unknown bundle identifier " + bundle);
}

void open(const std::vector<std::string>& arguments, const std::string&)
{
    requireHost(arguments[0]);
    auto client = connected();
    checked(client.open(arguments[0]), "device open");
}

void quit(const std::vector<std::string>& arguments, const std::string&)
{
    requireHost(arguments[0]);
    auto client = connected();
    checked(client.quit(arguments[0]), "device quit");
}

void wait(const std::vector<std::string>& arguments, const std::string&)
{
    // The parameter does not hide the namespace of the same name: before "::" the compiler looks
    // only for namespaces and types. As in the other commands that use it, the words are checked
    // before connecting.
    const double seconds = arguments::seconds(arguments[0], "wait");
    auto client = connected();
    checked(client.wait(seconds), "device wait");
}

void screenshot(const std::vector<std::string>& arguments, const std::string& usage)
{
    double scale = 3;
    // Just two forms are accepted, FILE alone or FILE --scale S; anything else, such as a --scale
    // without its number, is a usage error.
    if (arguments.size() == 3 && arguments[1] == "--scale")
        scale = arguments::number(arguments[2], "--scale");
    else if (arguments.size() != 1)
        throw CommandError(usage);
    // With FILE alone the scale is 3 and passes, so the message reads arguments[2] only when it
    // was given.
    if (!(scale > 0 && scale <= 8))
        throw CommandError("--scale " + arguments[2] + ": expected a number above 0, at most 8");
    // Made absolute against this program's working directory, since the path is handed on to the
    // device side, which may run in another one.
    const std::string path = std::filesystem::absolute(arguments[0]).string();
    auto client = connected();
    checked(client.screenshot(path, scale), "device screenshot");
}

// A finger on the screen; a touch that no view took is reported on stderr (the
// command did what it was asked: the finger touched the screen).
void touched(nv::sim::ControlClient& client, const std::vector<nv::sim::StrokePoint>& path, const std::string& command)
{
    // The returned text is a remark and not a failure, so it goes to stderr and the command still
    // ends normally.
    const std::string report = checked(client.stroke(path), command);
    if (!report.empty())
        std::cerr << command << ": " << report << "\n";
}

void tap(const std::vector<std::string>& arguments, const std::string&)
{
    // The point is parsed before connecting, so a word that is not a number is refused without
    // touching the device.
    const auto touch = arguments::tap(arguments[0], arguments[1]);
    auto client = connected();
    touched(client, touch, "device tap");
}

void doubletap(const std::vector<std::string>& arguments, const std::string&)
{
    const auto touch = arguments::tap(arguments[0], arguments[1]);
    auto client = connected();
    touched(client, touch, "device doubletap");
    // The gap passes on the device's own clock through client.wait(), not by sleeping here, so the
    // two taps lie equally far apart on a virtual clock.
    checked(client.wait(nv::ui::TouchDriver::kDoubleTapGap), "device doubletap");
    touched(client, touch, "device doubletap");
}

void drag(const std::vector<std::string>& arguments, const std::string& usage)
{
    // Given the usage line because a drag takes four or five words, a count that the command table
    // cannot check.
    const auto path = arguments::drag(arguments, usage);
    auto client = connected();
    touched(client, path, "device drag");
}

void swipe(const std::vector<std::string>& arguments, const std::string&)
{
    // Across the middle of the screen of the profile the device was booted with.
    const auto screen = nv::device::profileNamed(nv::sim::recordedProfile());
    // If the recorded name matches no profile, the phone's size is used, so the swipe still has a
    // screen to cross.
    const CGSize size = screen ? screen->screenSize : nv::device::phoneProfile().screenSize;
    const auto path = arguments::swipe(arguments[0], size.width, size.height);
    auto client = connected();
    touched(client, path, "device swipe");
}

void type(const std::vector<std::string>& arguments, const std::string&)
{
    auto client = connected();
    checked(client.type(arguments[0]), "device type");
}

void tapText(const std::vector<std::string>& arguments, const std::string&)
{
    auto client = connected();
    checked(client.tapText(arguments[0]), "device tap-text");
}

void texts(const std::vector<std::string>&, const std::string&)
{
    auto client = connected();
    // A text with line breaks in it is escaped by printable(), so each line of output is one text.
    for (const std::string& text : checked(client.texts(), "device texts"))
        std::cout << printable(text) << "\n";
}

void views(const std::vector<std::string>& arguments, const std::string& usage)
{
    // The table lets any count through, so the limit of one process name is kept here. Without a
    // name an empty one is passed.
    if (arguments.size() > 1)
        throw CommandError(usage);
    auto client = connected();
    std::cout << checked(client.views(arguments.size() == 1 ? arguments[0] : ""), "device views");
}

void press(const std::vector<std::string>& arguments, const std::string&)
{
    // Checked here, before connecting, so any other word is refused even without a running device.
    if (arguments[0] != "home" && arguments[0] != "lock")
        throw CommandError("press " + arguments[0] + ": expected home or lock");
    auto client = connected();
    checked(client.press(arguments[0]), "device press");
}

void unlock(const std::vector<std::string>&, const std::string&)
{
    auto client = connected();
    checked(client.unlock(), "device unlock");
}

void controlCenter(const std::vector<std::string>& arguments, const std::string&)
{
    if (arguments[0] != "open" && arguments[0] != "close")
        throw CommandError("control-center " + arguments[0] + ": expected open or close");
    auto client = connected();
    // The check above leaves only two words, so whatever is not "open" means "close".
    checked(client.controlCenter(arguments[0] == "open"), "device control-center");
}

void scenario(const std::vector<std::string>& arguments, const std::string&)
{
    runScenario(arguments[0]);
}

// Runs the command in a child process with the device's folder as its working directory and an
// environment that points at the device. It takes part in the terminal's input and output like any
// child, and its exit status becomes that of nivoractl.
void shell(const std::vector<std::string>& arguments, const std::string&)
{
    if (!nv::sim::runningSupervisor())
        throw CommandError("device shell: the device is not running");
    // Absolute because the child starts inside the root, where a relative path would be looked up
    // from the wrong folder.
    const std::string root = std::filesystem::absolute(nv::devicefs::root()).string();
    std::vector<std::string> environment;
    for (char** entry = environ; *entry; ++entry) {
        std::string text = *entry;
        // Inherited values of the two variables set below are dropped, so that the child does not
        // get two entries for one name. The "=" is part of the test, so a variable whose name
        // merely begins with PATH is kept.
        if (!text.starts_with("PATH=") && !text.starts_with(std::string(nv::device::kDeviceRootVariable) + "="))
            environment.push_back(text);
    }
    environment.push_back("PATH=" + nv::sim::devicePath());
    environment.push_back(std::string(nv::device::kDeviceRootVariable) + "=" + root);
    // Points into the strings of environment, so that vector must not change from here until the
    // process is started.
    std::vector<char*> envp;
    for (auto& text : environment)
        envp.push_back(text.data());
    // posix_spawn finds the end of the list by this null pointer.
    envp.push_back(nullptr);

    // The command stays one word after -c; /bin/sh does the splitting and expansion.
    const char* argv[] = {"sh", "-c", arguments[0].c_str(), nullptr};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Changes the folder in the child alone; nivoractl keeps its own working directory.
    posix_spawn_file_actions_addchdir_np(&actions, root.c_str());
    pid_t pid = 0;
    int r = ::posix_spawn(&pid, "/bin/sh", &actions, nullptr, const_cast<char* const*>(argv), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // posix_spawn returns the error number itself and does not promise to set errno, so strerror
    // is given r.
    if (r != 0)
        throw std::runtime_error(std::string("device shell: cannot run /bin/sh: ") + std::strerror(r));
    int wstatus = 0;
    ::waitpid(pid, &wstatus, 0);
    std::cout.flush();
    // The shell convention: a command that exits with 3 gives 3, and one killed by signal 9 gives
    // 128 + 9 = 137.
    const int code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    // Not an error message but the child's own status, passed up; a status of 0 simply returns.
    if (code != 0)
        throw ExitStatus(code);
}

void log(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.size() > 1)
        throw CommandError(usage);
    // Reads the log file directly under the device root, without connecting to the device. If it
    // cannot be opened, the loop below ends at once and nothing is printed.
    std::ifstream in(nv::devicefs::resolve(nv::syslog::kLogPath));
    // The bracket marks the end of the process name, so asking for "App" does not also bring lines
    // that begin with "AppHelper[". Without an argument the prefix is empty, and every line starts
    // with it.
    const std::string prefix = arguments.size() == 1 ? arguments[0] + "[" : "";
    std::string line;
    while (std::getline(in, line)) {
        if (line.starts_with(prefix))
            std::cout << line << "\n";
    }
}

// For a fixed count, runGroup() has checked the number of words, so those functions may index
// their arguments directly; those with kAnyArgumentCount must test it first. A fixed leading word
// counts too: "add NAME NUMBER" is 3. Help lists the commands in this order.
constexpr Command kCommands[] = {
    {"boot", "[--clock real|virtual] [--profile iphone|ipad]", kAnyArgumentCount,
     "lays the device out if it is new, starts it and returns once the shell has launched (real clock and an iPhone "
     "by default; an iPad has a larger screen and tells apps it is an iPad)", boot},
    {"stop", "", 0, "ends every process of the device and its bus", stop},
    {"status", "", 0, "the device's processes: state, pid, restarts and how each last ended", status},
    {"press", "home|lock", 1, "presses the home button, or the side button (locks and turns the screen off, or wakes it)", press},
    {"unlock", "", 0, "unlocks the device (waking the screen if it is off)", unlock},
    {"control-center", "open|close", 1, "opens or closes the control center", controlCenter},
    {"call", "incoming|outgoing NUMBER, or alerting|connect|hold|end|hangup", kAnyArgumentCount,
     "a phone call: one coming in or going out (the call screen covers the screen), then the other side ringing, "
     "connected, on hold, ended by the other side (end) or here (hangup)", phone::call},
    {"ringtone-picker", "", 0, "opens the ringtone picker", phone::ringtonePicker},
    {"power", "wired|wireless|unplugged", 1, "plugs a charger in (by cable or wirelessly) or unplugs it", phone::power},
    {"battery", "PERCENT", 1, "sets the battery's level, 0 to 100", phone::battery},
    {"banner", "BUNDLE_ID TEXT", 2, "shows a banner from an application at the top of the screen for a few seconds", phone::banner},
    {"wallpaper", "FILE|none", 1, "sets a PNG or JPEG picture as the wallpaper of the home and lock screens, or none", phone::wallpaper},
    {"open", "BUNDLE_ID", 1, "opens an application, starting its process if needed", open},
    {"quit", "BUNDLE_ID", 1, "ends an application's process; the next open launches it anew", quit},
    {"wait", "SECONDS", 1, "lets time pass: on the virtual clock every process moves by that much, in step; on the real clock it sleeps", wait},
    {"view", "[--scale S]", kAnyArgumentCount,
     "a window that shows the screen live and takes the mouse and keyboard as a person's fingers and the phone's\n"
     "buttons (keys below); on a device booted on the real clock, on a display (xvfb-run without one); closing\n"
     "it leaves the device running. S: window pixels per point, 1 by default",
     deviceView},
    {"screenshot", "FILE.png [--scale S]", kAnyArgumentCount, "what the screen shows, as a PNG (scale 3 by default, as the device's)", screenshot},
    {"tap", "X Y", 2, "taps at a point of the portrait screen, in points", tap},
    {"doubletap", "X Y", 2, "taps twice at a point", doubletap},
    {"drag", "X1 Y1 X2 Y2 [SECONDS]", kAnyArgumentCount, "drags a finger from one point to another (0.3 s by default, at most 60 s)", drag},
    {"swipe", "left|right|up|down", 1, "swipes across the middle of the screen", swipe},
    {"tap-text", "TEXT", 1, "taps the visible view that shows the text", tapText},
    {"type", "TEXT", 1, "types the text into the focused field of what is in front (a line break is the return key, a backspace character the delete key)", type},
    {"texts", "", 0, "the texts visible on screen, top to bottom", texts},
    {"views", "[PROCESS]", kAnyArgumentCount, "the view trees of the windows on screen, top first: class, frame, alpha, hidden, text, identifiers", views},
    {"shell", "COMMAND", 1, "runs /bin/sh -c COMMAND as a process of the device (its folder, its PATH and killall)", shell},
    {"run", "FILE", 1, "plays a scenario: device commands and expectations, one a line; stops at the first expectation not met, with a screenshot beside it", scenario},
    {"log", "[PROCESS]", kAnyArgumentCount, "the system log of the device's processes, or of one", log},
    {"install", "[BUILD_DIR]", kAnyArgumentCount,
     "installs the extensions (NAME.so with its filter NAME.plist) and preference bundles a build made, as a package\n"
     "would; by default from the build folder nivoractl came from",
     deviceInstall},
    {"photos", "add FILE [--cloud-only]", kAnyArgumentCount,
     "adds a picture (JPEG, PNG) or a video at the end of the photo library; --cloud-only: not downloaded", devicePhotos},
    {"contacts", "add NAME NUMBER", 3, "adds a contact with a mobile number at the end of the address book", deviceContacts},
    {"companion-video", "FILE", 1,
     "the companion cleaner saves a video as the newest photo-library item and posts\n"
     "com.dexmoor.cleanfeed.wallpapervideo.prefschanged",
     deviceCompanionVideo},
};

} // namespace

// deviceViewKeys fills the notes field, so printGroupHelp() prints its text after the last
// command. The true before it is the default for needsDeviceRoot, written out because notes comes
// after it.
const CommandGroup deviceCommands{"device", "a simulated phone: its processes, a person's input, its screen and its clock",
                                  kCommands, true, deviceViewKeys};

} // namespace nivoractl
