// End-to-end: a device on the virtual clock. Time moves only with waits and with the
// time an input takes, for every process together; a process started later begins
// at the device's time.

#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace {

using nv::test::TestDevice;

TEST(DeviceClock, WaitsAndInputMoveEveryProcessTogetherAndARestartedShellJoinsAtTheDevicesTime)
{
    TestDevice device;
    ASSERT_EQ(device.nivoractl({"device", "boot", "--clock", "virtual"}).exitCode, 0);
    // The lock screen's clock, as the screen shows it.
    auto clock = [&] {
        const std::string shown = device.nivoractl({"device", "texts"}).output;
        const auto at = shown.find("09:4");
        return at == std::string::npos ? shown : shown.substr(at, 5);
    };

    EXPECT_EQ(clock(), "09:41");
    ASSERT_EQ(device.nivoractl({"device", "wait", "59.5"}).exitCode, 0);
    EXPECT_EQ(clock(), "09:41") << "nothing moves between commands, and 59.5 s are not a minute";
    // A drag of 0.9 s takes 0.9 s of the device's time.
    auto drag = device.nivoractl({"device", "drag", "100", "300", "300", "300", "0.9"});
    ASSERT_EQ(drag.exitCode, 0) << drag.errors;
    EXPECT_EQ(clock(), "09:42");
    ASSERT_EQ(device.nivoractl({"device", "wait", "60"}).exitCode, 0);
    EXPECT_EQ(clock(), "09:43");

    ASSERT_EQ(device.nivoractl({"device", "shell", "killall -9 SpringBoard"}).exitCode, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (device.nivoractl({"device", "status"}).output.find("running, restarted 1 time") == std::string::npos
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(clock(), "09:43") << "the new shell begins at the device's time, not at boot";

    auto negative = device.nivoractl({"device", "wait", "-1"});
    EXPECT_EQ(negative.exitCode, 2);
    EXPECT_NE(negative.errors.find("wait -1"), std::string::npos) << negative.errors;
}

} // namespace
