// End-to-end: what the screen shows across the device's processes as a person moves
// between the lock screen, the home screen, an application and the control center,
// and the calls each move sends the processes.

#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using nv::test::TestDevice;

// Boots a fresh device on the virtual clock for each test, then moves it with nivoractl commands
// and reads back the result. One test compares the screen's texts and single pixels after the
// moves; the other compares the calls logged for the shell and the app. Both depend on the order
// of the moves, since each starts from the screen the one before it left. A boot that fails ends
// the test in SetUp, before its body runs.
class DeviceScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    }

    TestDevice device;
};

TEST_F(DeviceScreen, TheLockScreenTheHomeScreenAnAppAndTheControlCenterStackAsOnAPhone)
{
    // The messaging app's chat list: its bar's near-white at the top, its title and chats.
    const std::array<int, 3> appBar{251, 251, 251};
    const std::string chatList = "微信\n文件传输助手\n";
    const std::string lockScreen = "100%\n6月1日 星期日\n09:41\n向上轻扫以解锁\n";
    EXPECT_EQ(device.texts(), lockScreen) << "the device boots locked";
    // Kept for two later checks: the home screen must differ at this point, and waking the locked
    // device must bring the same colour back.
    const auto lockCorner = device.pixel(5, 5);

    ASSERT_TRUE(device.run({"unlock"}));
    EXPECT_TRUE(device.texts().starts_with("设置\n微信\n信息\n照片\n")) << device.texts();
    EXPECT_NE(device.pixel(5, 5), lockCorner) << "the lock screen darkens the wallpaper the home screen shows";
    ASSERT_TRUE(device.run({"open", "com.tencent.xin"}));
    EXPECT_TRUE(device.texts().starts_with(chatList)) << "the app in front covers the home screen";
    EXPECT_EQ(device.texts().find("设置\n"), std::string::npos);
    EXPECT_EQ(device.pixel(5, 5), appBar);

    ASSERT_TRUE(device.run({"control-center", "open"}));
    // The newline on both sides makes the match a whole line of its own, not part of a longer
    // text.
    EXPECT_TRUE(device.texts().starts_with(chatList) && device.texts().find("\n手电筒\n") != std::string::npos)
        << "the control center dims the app without hiding it: " << device.texts();
    // The same point read 251 in each channel before the control center opened, so the drop to 100
    // is the dimming.
    EXPECT_EQ(device.pixel(5, 5), (std::array<int, 3>{100, 100, 100}));
    ASSERT_TRUE(device.run({"control-center", "close"}));

    ASSERT_TRUE(device.run({"press", "lock"}));
    EXPECT_EQ(device.texts(), "");
    EXPECT_EQ(device.pixel(200, 400), (std::array<int, 3>{0, 0, 0})) << "a screen that is off is black";
    // Called through nivoractl because a refusal is expected here, and its exit status and message
    // are what is checked.
    auto touch = device.nivoractl({"device", "tap", "100", "100"});
    EXPECT_EQ(touch.exitCode, 2);
    EXPECT_NE(touch.errors.find("the screen is off"), std::string::npos) << touch.errors;

    ASSERT_TRUE(device.run({"press", "lock"}));
    EXPECT_EQ(device.texts(), lockScreen) << "the side button wakes the locked device";
    EXPECT_EQ(device.pixel(5, 5), lockCorner);
    ASSERT_TRUE(device.run({"unlock"}));
    EXPECT_TRUE(device.texts().starts_with(chatList)) << "unlocking returns to the app that was in front";
    ASSERT_TRUE(device.run({"press", "home"}));
    EXPECT_TRUE(device.texts().starts_with("设置\n")) << device.texts();
}

TEST_F(DeviceScreen, EachMoveSendsTheShellAndTheAppTheirCallsInOrder)
{
    ASSERT_TRUE(device.run({"unlock"}));
    // The log's size marks where reading begins, so eventsOf leaves out the calls that boot and
    // unlock made.
    size_t from = device.systemLog().size();
    ASSERT_TRUE(device.run({"open", "com.tencent.xin"}));
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "appOpened com.tencent.xin\n");
    EXPECT_EQ(device.eventsOf("WeChat", from), "activate\n");

    from = device.systemLog().size();
    ASSERT_TRUE(device.run({"control-center", "open"}));
    ASSERT_TRUE(device.run({"control-center", "close"}));
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "controlCenter open\ncontrolCenter close\n");
    // The app stops being active and becomes active again but gets no background call, unlike the
    // press of home below.
    EXPECT_EQ(device.eventsOf("WeChat", from), "resignActive\nactivate\n");

    from = device.systemLog().size();
    ASSERT_TRUE(device.run({"press", "lock"}));
    ASSERT_TRUE(device.run({"unlock"}));
    // Unlocking while the screen is off wakes it first, so two commands give the shell three
    // calls.
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "lock\nwake\nunlock\n");
    EXPECT_EQ(device.eventsOf("WeChat", from), "resignActive\nactivate\n");

    from = device.systemLog().size();
    ASSERT_TRUE(device.run({"press", "home"}));
    EXPECT_EQ(device.eventsOf("WeChat", from), "resignActive\nbackground\n");
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "home\n");
}

} // namespace
