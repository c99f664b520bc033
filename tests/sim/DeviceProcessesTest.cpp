// End-to-end: devices booted on the virtual clock through nivoractl, their host
// processes, extensions, restarts and stop.

#include "tests/sim/DeviceFixture.h"
#include "tests/support/OutsideFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <thread>
#include <utility>
#include <vector>

namespace {

using nv::test::TestDevice;

// Polls the device's status (other processes answer in their own time) until the
// output contains `text`.
bool statusShows(const TestDevice& device, const std::string& text, std::chrono::seconds limit = std::chrono::seconds(60))
{
    // Measured on the host's steady clock, since the device's virtual clock does not move while
    // this polls. The status is asked for at least once, even with a limit of zero.
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (device.nivoractl({"device", "status"}).output.find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

// Gives the character offset of the text, not a line number, or npos when it is missing. Offsets
// within one log can be compared to tell which text was written first.
size_t lineWith(const std::string& log, const std::string& text)
{
    return log.find(text);
}

// Two extensions are installed for the shell and none for Preferences, so one boot and one opened
// app cover loading, a failed load and a filter that does not match.
TEST(DeviceProcesses, ExtensionsLoadIntoTheHostsTheirFiltersNameAndABrokenOneIsLoggedAndSkipped)
{
    TestDevice device;
    device.installExtension("testextension", TEST_EXTENSION_PATH, {"SpringBoard"});
    // The broken extension gets a filter that does name the shell. It is therefore really tried,
    // and fails at loading instead of being passed over.
    std::ofstream(device.root() / "not-a-library") << "not a shared library";
    device.installExtension("broken", device.root() / "not-a-library", {"SpringBoard"});

    auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
    ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    EXPECT_NE(boot.output.find("virtual clock"), std::string::npos);
    auto open = device.nivoractl({"device", "open", "com.apple.Preferences"});
    ASSERT_EQ(open.exitCode, 0) << open.errors;

    const std::string log = device.systemLog();
    // With the pid in the searched text, a line counts only if this very shell process wrote it.
    const auto shell = std::to_string(*device.recordedPid("SpringBoard"));
    const auto started = lineWith(log, "SpringBoard[" + shell + "]: testextension: started in SpringBoard");
    const auto hooked = lineWith(log, "SpringBoard[" + shell + "]: testextension: launch hook ran after the host's launch");
    ASSERT_NE(started, std::string::npos) << log;
    ASSERT_NE(hooked, std::string::npos) << log;
    EXPECT_LT(started, hooked) << "the start-up routine runs before the launch method";
    // The failed load is logged by the same process that ran the good extension, so the one did
    // not keep the other or the shell from starting.
    EXPECT_NE(lineWith(log, "SpringBoard[" + shell + "]: extensions: cannot load broken: "), std::string::npos) << log;
    // Checked from both sides: the launch line says that nothing was loaded, and the extension
    // wrote no line from inside Preferences.
    EXPECT_NE(lineWith(log, "]: launching com.apple.Preferences; extensions loaded: none"), std::string::npos) << log;
    EXPECT_EQ(lineWith(log, "Preferences[" + std::to_string(*device.recordedPid("Preferences")) + "]: testextension"),
              std::string::npos) << log;

    auto status = device.nivoractl({"device", "status"});
    EXPECT_NE(status.output.find("SpringBoard (com.apple.springboard): running, pid " + shell), std::string::npos)
        << status.output;
    EXPECT_NE(status.output.find("Preferences (com.apple.Preferences): running"), std::string::npos) << status.output;
}

// The other device's processes after one device's were killed or restarted: the
// same pids, each still running, and the device still answering.
::testing::AssertionResult untouched(const TestDevice& device, std::vector<pid_t> before)
{
    // Both lists are sorted because the order in which a folder is listed is not fixed. Opening
    // Preferences at the end starts a process if it is not running, so `before` must be taken with
    // it open, or the next check against the same list would fail.
    std::vector<pid_t> now = device.recordedPids();
    std::sort(before.begin(), before.end());
    std::sort(now.begin(), now.end());
    if (now != before)
        return ::testing::AssertionFailure() << "its recorded processes changed";
    // Equal records are not enough, since a record can outlast its process.
    for (pid_t pid : now) {
        if (!nv::test::processRuns(pid))
            return ::testing::AssertionFailure() << "pid " << pid << " ended";
    }
    if (auto answered = device.run({"texts"}); !answered)
        return answered;
    return device.run({"open", "com.apple.Preferences"});
}

// Each device takes a turn at being killed, stopped and booted again, and after each of these
// steps the other must still have the same pids and answer. Both run at once throughout, with
// processes of the same names, so a kill by name across the whole host would show up here.
TEST(DeviceProcesses, TwoDevicesSideBySideNeverTouchEachOthersProcesses)
{
    TestDevice first;
    TestDevice second;
    for (const TestDevice* device : {&first, &second}) {
        ASSERT_TRUE(device->run({"boot", "--clock", "virtual"}));
        ASSERT_TRUE(device->run({"open", "com.apple.Preferences"}));
        // The exact count makes sure that the lists compared later hold every process, not just
        // those recorded so far.
        ASSERT_EQ(device->recordedPids().size(), 4u); // supervisor, bus, shell, Preferences
    }
    // Each in turn kills its processes and restarts itself while the other looks on.
    const std::pair<const TestDevice*, const TestDevice*> turns[] = {{&first, &second}, {&second, &first}};
    for (const auto& [device, other] : turns) {
        SCOPED_TRACE(device == &first ? "the first device acts" : "the second device acts");
        // Read anew in each turn: by the second one the first device has been booted again and has
        // new pids.
        const std::vector<pid_t> otherPids = other->recordedPids();
        // Remembered before the kill, because the restarted shell is recorded under the same name
        // with another pid.
        const pid_t shell = *device->recordedPid("SpringBoard");
        const pid_t settings = *device->recordedPid("Preferences");

        EXPECT_TRUE(device->run({"shell", "killall -9 SpringBoard Preferences"}));
        // The shell comes back in its own time, so this is polled. Once it matches, the status can
        // also be asked how the earlier shell ended.
        ASSERT_TRUE(statusShows(*device, "SpringBoard (com.apple.springboard): running, restarted 1 time, pid "))
            << device->nivoractl({"device", "status"}).output;
        EXPECT_NE(device->nivoractl({"device", "status"}).output.find("last ended: killed by signal 9 (KILL)"),
                  std::string::npos);
        EXPECT_FALSE(nv::test::processRuns(shell));
        EXPECT_FALSE(nv::test::processRuns(settings));
        EXPECT_TRUE(untouched(*other, otherPids));

        // The device's killall knows only its own processes.
        auto unknown = device->nivoractl({"device", "shell", "killall -9 WeChat"});
        // WeChat is not opened in this test, so there is nothing to kill. The exit status is
        // killall's own 1, not the 2 that nivoractl gives for bad input.
        EXPECT_EQ(unknown.exitCode, 1);
        EXPECT_EQ(unknown.errors, "WeChat: no process found\n");

        // Taken before the stop, which removes the folder of process records.
        const std::vector<pid_t> pids = device->recordedPids();
        ASSERT_TRUE(device->run({"stop"}));
        for (pid_t pid : pids)
            EXPECT_FALSE(nv::test::processRuns(pid)) << pid;
        // After a stop the socket, the lock and the process records are gone, so the next boot in
        // the same folder starts without them.
        EXPECT_FALSE(std::filesystem::exists(device->root() / "var/run/nivora/notify-bus.socket"));
        EXPECT_FALSE(std::filesystem::exists(device->root() / "var/run/nivora/device.lock"));
        EXPECT_FALSE(std::filesystem::exists(device->root() / "var/run/nivora/processes"));
        EXPECT_TRUE(untouched(*other, otherPids));

        // Brings the device back to its four processes, which the other device's turn needs to
        // find when this one looks on.
        ASSERT_TRUE(device->run({"boot", "--clock", "virtual"}));
        ASSERT_TRUE(device->run({"open", "com.apple.Preferences"}));
        EXPECT_TRUE(untouched(*other, otherPids));
    }
}

TEST(DeviceProcesses, RecordsAreNeverWrittenThroughALinkOutOfTheDeviceFolder)
{
    namespace fs = std::filesystem;
    // The supervisor's own records stop the boot with the reason; a process's record
    // is left unwritten, logged, and the device runs. A link where a record's
    // temporary file once went (beside it, ".new") is never followed.
    struct Case { const char* record; bool boots; const char* logged; };
    // Each path is relative to the device's folder. `boots` tells whether the device must start
    // despite the link, and `logged` is the text the system log must then hold, or null where none
    // is looked for.
    const Case cases[] = {
        {"var/run/nivora/supervisor.pid", false, nullptr},
        {"var/run/nivora/device.lock", false, nullptr},
        {"var/run/nivora/profile", false, nullptr},
        {"var/run/nivora/processes/SpringBoard.pid", true, "cannot record SpringBoard"},
        {"var/run/nivora/supervisor.pid.new", true, nullptr},
        {"var/run/nivora/processes/SpringBoard.pid.new", true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.record);
        // A new device for each case, so a link or record from one cannot affect the next.
        TestDevice device;
        const nv::test::OutsideFolder outside(device.root(), "record");
        const fs::path target = outside.file();
        const fs::path link = device.root() / c.record;
        // The link must be in place before the boot, and the folders it lies in do not exist yet
        // in a fresh device.
        fs::create_directories(link.parent_path());
        fs::create_symlink(target, link);

        const auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        if (c.boots) {
            EXPECT_EQ(boot.exitCode, 0) << boot.errors;
            if (c.logged) {
                EXPECT_NE(device.systemLog().find(c.logged), std::string::npos) << device.systemLog();
            }
            // Opening an app shows that the device really works, beyond the boot command having
            // succeeded.
            EXPECT_TRUE(device.run({"open", "com.apple.Preferences"}));
        } else {
            EXPECT_NE(boot.exitCode, 0);
            // The error must name the record that stopped the boot, for example "supervisor.pid".
            EXPECT_NE(boot.errors.find(link.filename().string()), std::string::npos) << boot.errors;
        }
        // Holds for both outcomes: a refused boot must leave the link's target alone just as a
        // successful one must.
        EXPECT_TRUE(outside.untouched());
        if (c.boots) {
            // The stop must succeed even in the case where the shell's pid could not be recorded.
            EXPECT_TRUE(device.run({"stop"}));
        }
    }
}

// The allocator settings a running process was started with ("" when none). The C
// library cuts the value at each ':' in place as it reads it, so the settings after
// the first read as variables of their own in the process's environment.
std::string allocatorSettingsOf(pid_t pid)
{
    // Entries in environ end with a zero byte, hence the separator below. A process that has ended
    // gives no entries, and so "".
    std::ifstream file("/proc/" + std::to_string(pid) + "/environ");
    std::string settings;
    bool inSettings = false;
    for (std::string variable; std::getline(file, variable, '\0');) {
        if (variable.starts_with("GLIBC_TUNABLES=")) {
            // Skips the 15 characters of the name and its "=". An entry
            // "GLIBC_TUNABLES=glibc.malloc.hugetlb=1" followed by "glibc.malloc.arena_max=2" gives
            // "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2".
            settings = variable.substr(15);
            inSettings = true;
        } else if (inSettings && variable.starts_with("glibc.")) {
            settings += ":" + variable;
        } else {
            // Any other variable ends the run, so a "glibc." entry further on is not taken for a
            // part of the value.
            inSettings = false;
        }
    }
    return settings;
}

// The shell starts with the boot and Preferences later, on request, so both ways of starting a
// process are covered.
TEST(DeviceProcesses, ProcessesStartWithHugePagesForTheirHeapAndKeepTheAllocatorSettingsGivenToTheDevice)
{
    TestDevice device;
    // Given to the device as a person would, in the environment it is booted from.
    ::setenv("GLIBC_TUNABLES", "glibc.malloc.arena_max=2", 1);
    // The variable is set for this one command and removed before its result is checked, since a
    // failed assertion returns at once and would leave it to later tests. The open below then runs
    // without it, so Preferences can have the setting only from the device.
    const auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
    ::unsetenv("GLIBC_TUNABLES");
    ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    ASSERT_TRUE(device.run({"open", "com.apple.Preferences"}));
    for (const char* process : {"SpringBoard", "Preferences"}) {
        SCOPED_TRACE(process);
        const auto pid = device.recordedPid(process);
        ASSERT_TRUE(pid);
        // Expected is "glibc.malloc.hugetlb=1:glibc.malloc.arena_max=2"; the colons in the two
        // checks make sure that neither setting has replaced the other.
        const std::string settings = allocatorSettingsOf(*pid);
        // The person's own settings come last, where they win over the device's.
        EXPECT_TRUE(settings.starts_with("glibc.malloc.hugetlb=1:")) << settings;
        EXPECT_TRUE(settings.ends_with(":glibc.malloc.arena_max=2")) << settings;
    }
}

TEST(DeviceProcesses, BadInputAndAStoppedDeviceAreOneLineOnStderrAndExitTwo)
{
    TestDevice device;
    // Nothing has been booted yet. Some of these commands are well formed and fail for want of a
    // running device, others have an unknown word, a repeated option or an option without its
    // value.
    const std::vector<std::vector<std::string>> whileStopped = {
        {"device", "status"}, {"device", "stop"}, {"device", "open", "com.apple.Preferences"},
        {"device", "shell", "true"}, {"device", "frobnicate"}, {"device", "boot", "--clock", "sundial"},
        {"device", "boot", "--profile", "watch"}, {"device", "boot", "--clock", "real", "--clock", "virtual"},
        {"device", "boot", "--profile"}, {"device", "view"},
    };
    for (const auto& command : whileStopped) {
        auto result = device.nivoractl(command);
        EXPECT_EQ(result.exitCode, 2) << command[1];
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
    }
    // The loop does not look at the wording, so the reason is checked here for one command.
    EXPECT_NE(device.nivoractl({"device", "status"}).errors.find("the device is not running"), std::string::npos);

    ASSERT_EQ(device.nivoractl({"device", "boot", "--clock", "virtual"}).exitCode, 0);
    // The same device, now running, with the text each refusal must contain. The last entry shows
    // that a bad scale is reported ahead of the virtual clock, which alone would refuse the view.
    const std::pair<std::vector<std::string>, std::string> whileRunning[] = {
        {{"device", "boot"}, "already running"},
        {{"device", "open", "com.example.nothing"}, "unknown bundle identifier com.example.nothing"},
        {{"device", "quit", "com.apple.springboard"}, "the shell cannot be quit"},
        {{"bus", "stop"}, "the device is running"},
        {{"device", "view"}, "device view: the device runs on the virtual clock"},
        {{"device", "view", "--scale", "0"}, "--scale 0: expected a number above 0, at most 8"},
    };
    for (const auto& [command, message] : whileRunning) {
        auto result = device.nivoractl(command);
        EXPECT_EQ(result.exitCode, 2) << command[1];
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
        // With the message found above, a first newline at the very end means exactly one line.
        EXPECT_EQ(result.errors.find('\n'), result.errors.size() - 1) << result.errors;
    }
}

} // namespace
