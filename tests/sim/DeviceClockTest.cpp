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
    auto texts = [&] { return device.nivoractl({"device", "texts"}).output; };

    EXPECT_EQ(texts(), "09:41:00\n锁定屏幕\n");
    EXPECT_EQ(texts(), "09:41:00\n锁定屏幕\n") << "nothing moves between commands";
    ASSERT_EQ(device.nivoractl({"device", "wait", "2.5"}).exitCode, 0);
    EXPECT_EQ(texts(), "09:41:02\n锁定屏幕\n");
    ASSERT_EQ(device.nivoractl({"device", "wait", "0.6"}).exitCode, 0);
    EXPECT_EQ(texts(), "09:41:03\n锁定屏幕\n");
    // A drag of 0.9 s takes 0.9 s of the device's time.
    auto drag = device.nivoractl({"device", "drag", "100", "300", "300", "300", "0.9"});
    ASSERT_EQ(drag.exitCode, 0) << drag.errors;
    EXPECT_EQ(texts(), "09:41:04\n锁定屏幕\n");

    ASSERT_EQ(device.nivoractl({"device", "shell", "killall -9 SpringBoard"}).exitCode, 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (device.nivoractl({"device", "status"}).output.find("running, restarted 1 time") == std::string::npos
           && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(texts(), "09:41:04\n锁定屏幕\n") << "the new shell begins at the device's time, not at boot";

    auto negative = device.nivoractl({"device", "wait", "-1"});
    EXPECT_EQ(negative.exitCode, 2);
    EXPECT_NE(negative.errors.find("wait -1"), std::string::npos) << negative.errors;
}

} // namespace
