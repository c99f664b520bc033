// End-to-end: scenarios played on a virtual-clock device, and where they stop.

#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

using nv::test::TestDevice;

// Plays three scenarios and one absent path through `device run` on a single device, checking the
// exit status and messages: 0 when the expectations hold, 1 when one is unmet, 2 when the file
// cannot be played. The scenarios share the device, so the second begins on the screen the first
// left.
TEST(DeviceScenario, PlaysCommandsAndExpectationsAndStopsAtTheFirstUnmetOneWithAScreenshot)
{
    TestDevice device;
    ASSERT_EQ(device.nivoractl({"device", "boot", "--clock", "virtual"}).exitCode, 0);
    // The first scenario's last line expects this value, so it has to be stored before that
    // scenario is played.
    ASSERT_EQ(device.nivoractl({"settings", "set", "NIVORA_NIVORA_ENABLE", "1"}).exitCode, 0);

    const auto passing = device.root() / "unlock.scenario";
    std::ofstream(passing) << "# unlock and open the messaging app\n"
                              "expect-text 向上轻扫以解锁\n"
                              "unlock\n"
                              "open com.tencent.xin\n"
                              "wait 0.5\n"
                              "expect-no-text 向上轻扫以解锁\n"
                              "expect-text \"微信\"\n"
                              "expect-pixel 20 20 251,251,251\n"
                              "control-center open\n"
                              "expect-pixel 20 20 100,100,100 3\n"
                              "expect-setting NIVORA_NIVORA_ENABLE 1\n";
    auto played = device.nivoractl({"device", "run", passing.string()});
    EXPECT_EQ(played.exitCode, 0) << played.errors;
    // Six counts the expect lines alone: two expect-text, one expect-no-text, two expect-pixel and
    // one expect-setting.
    EXPECT_EQ(played.output, "scenario " + passing.string() + ": 6 expectations met\n");

    const auto failing = device.root() / "lock.scenario";
    // The control center is still open from the first scenario, with the messaging app under it,
    // so it is closed first.
    std::ofstream(failing) << "control-center close\n"
                              "expect-text 微信\n"
                              "press lock\n"
                              "expect-text 微信\n"
                              "expect-text never reached\n";
    auto stopped = device.nivoractl({"device", "run", failing.string()});
    EXPECT_EQ(stopped.exitCode, 1);
    EXPECT_NE(stopped.errors.find(failing.string() + ":4: expectation not met: expect-text 微信 (the screen shows: no text)"),
              std::string::npos)
        << stopped.errors;
    EXPECT_EQ(stopped.errors.find("never reached"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(device.root() / "lock-failed.png")) << stopped.errors;

    const auto broken = device.root() / "broken.scenario";
    std::ofstream(broken) << "wait 1\ntap 1000 10\n";
    auto refused = device.nivoractl({"device", "run", broken.string()});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find(broken.string() + ":2: device tap: (1000, 10) is off the screen"), std::string::npos)
        << refused.errors;
    EXPECT_EQ(device.nivoractl({"device", "run", (device.root() / "missing").string()}).exitCode, 2);
}

} // namespace
