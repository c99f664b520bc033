// End-to-end: a device on the virtual clock fed through nivoractl: what a build made,
// typing, the companion cleaner's video, notifications passed along between processes
// at one moment, a touch that reaches no view, and the device's own start date.

#include "platform/foundation/PropertyListFile.h"
#include "tests/platform/media/TestClips.h"
#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nv::test::TestDevice;

// The last notification of the test extension's relay.
constexpr int kRelayEnd = 24;

int count(const std::string& text, const std::string& part)
{
    int n = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

TEST(DeviceContent, WhatIsInstalledTypedAndSavedReachesTheRunningDeviceAtTheDevicesTime)
{
    TestDevice device;
    auto run = [&](std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), "device");
        auto result = device.nivoractl(arguments);
        EXPECT_EQ(result.exitCode, 0) << arguments[1] << ": " << result.errors;
        return result;
    };
    auto texts = [&] { return device.nivoractl({"device", "texts"}).output; };
    fs::create_directories(device.root() / "var/mobile/Library/Device");
    std::ofstream(device.root() / "var/mobile/Library/Device/start-date") << "2030-12-31 23:59:58\n";

    // The test extension of this build, with its filter: loaded into the shell.
    EXPECT_NE(run({"install", fs::path(TEST_EXTENSION_PATH).parent_path().string()})
                  .output.find("installed extension libnivora_testextension (for SpringBoard)"),
              std::string::npos);
    run({"boot", "--clock", "virtual"});
    EXPECT_EQ(texts(), "100%\n12月31日 星期二\n23:59\n向上轻扫以解锁\n") << "the clock starts at the device's start date";
    run({"wait", "2"});
    EXPECT_EQ(texts(), "100%\n1月1日 星期三\n00:00\n向上轻扫以解锁\n");

    // The companion cleaner's video: the newest library item, then its notification,
    // which the shell's extension hears before the command returns.
    run({"photos", "add", nv::test::clipPath("three-seconds.mp4").string()});
    auto saved = run({"companion-video", nv::test::clipPath("one-second.mp4").string()});
    EXPECT_NE(saved.output.find("added video "), std::string::npos) << saved.output;
    EXPECT_NE(device.systemLog().find("testextension: companion video saved; 2 items, the newest a video at "
                                      "/var/mobile/Media/DCIM/100APPLE/IMG_0002.MP4"),
              std::string::npos) << device.systemLog();

    // A relay of notifications back and forth between the shell and the Settings app
    // runs to its end at one moment of the device's time.
    // Its filter only: the library itself is mapped into the running shell.
    device.select();
    ASSERT_TRUE(nv::plist::writeFile("/Library/Extensions/libnivora_testextension.plist",
                                     nv::plist::Dictionary{{"Filter", nv::plist::Dictionary{{"Executables",
                                         nv::plist::Array{"SpringBoard", "Preferences"}}}}}).ok());
    run({"open", "com.apple.Preferences"});
    run({"wait", "0.5"});
    ASSERT_EQ(device.nivoractl({"notify", "post", "org.nivora.test.relay.1"}).exitCode, 0);
    run({"wait", "0"});
    const std::string log = device.systemLog();
    const size_t first = log.find("testextension: relay 1 at ");
    ASSERT_NE(first, std::string::npos) << log;
    const std::string moment = log.substr(first + 26, log.find('\n', first) - first - 26); // "2612 ms"
    for (int n = 1; n <= kRelayEnd; ++n)
        EXPECT_EQ(count(log, "testextension: relay " + std::to_string(n) + " at " + moment), 1) << n << "\n" << log;

    // The same relay started by the shell at a whole second inside one wait: every
    // step, across both processes, happens at that moment, before the wait moves on.
    ASSERT_EQ(device.nivoractl({"notify", "post", "org.nivora.test.relay.0"}).exitCode, 0);
    run({"wait", "0"});
    const size_t before = device.systemLog().size();
    run({"wait", "2"});
    const std::string inWait = device.systemLog().substr(before);
    int stepsAtTheSecond = 0;
    for (int n = 1; n <= kRelayEnd; ++n)
        stepsAtTheSecond += count(inWait, "testextension: relay " + std::to_string(n) + " at 3000 ms");
    EXPECT_EQ(stepsAtTheSecond, kRelayEnd) << inWait;

    run({"unlock"});
    // A window of the shell whose content ignores touches covers the Settings app: a
    // tap there reaches no view, which is said on stderr and in the log.
    ASSERT_EQ(device.nivoractl({"notify", "post", "org.nivora.test.cover"}).exitCode, 0);
    run({"wait", "0"});
    ASSERT_NE(device.systemLog().find("testextension: cover shown"), std::string::npos);
    EXPECT_EQ(device.pixel(195, 400), (std::array<int, 3>{0, 0, 255}));
    auto untaken = device.nivoractl({"device", "tap", "195", "400"});
    EXPECT_EQ(untaken.exitCode, 0) << untaken.errors;
    const std::string report = "no view takes the touch at (195, 400): only SpringBoard's window is there "
                               "(its content ignores touches, as during a transition)";
    EXPECT_EQ(untaken.errors, "device tap: " + report + "\n");
    EXPECT_NE(device.nivoractl({"device", "log"}).output.find(report), std::string::npos);
    auto taken = device.nivoractl({"device", "tap", "195", "200"});
    EXPECT_EQ(taken.exitCode, 0) << taken.errors;
    EXPECT_EQ(taken.errors, "") << "a tap beside the window reaches the Settings app";
    ASSERT_EQ(device.nivoractl({"notify", "post", "org.nivora.test.cover"}).exitCode, 0);
    run({"wait", "0"});
    auto typing = device.nivoractl({"device", "type", "x"});
    EXPECT_EQ(typing.exitCode, 2) << "the Settings app has no focused field";
    EXPECT_NE(typing.errors.find("typing in Preferences: keyboard: nothing that takes typing is focused"),
              std::string::npos) << typing.errors;

    // The messaging app's search field, focused by a tap, takes what is typed.
    run({"open", "com.tencent.xin"});
    run({"wait", "1"});
    run({"tap", "195", "116"});
    run({"type", "你好, world"});
    EXPECT_NE(texts().find("你好, world\n"), std::string::npos) << texts();
}

} // namespace
