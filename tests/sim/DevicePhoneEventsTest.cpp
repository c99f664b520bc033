// End-to-end: the phone's own events driven through nivoractl on a virtual-clock
// device, what the screen shows for each, the device events each process hears, and
// the shell's screens and a call screen as golden pictures.

#include "tests/sim/DeviceFixture.h"
#include "tests/support/GoldenImage.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <thread>

namespace {

using nv::test::TestDevice;

// A failed boot is fatal in SetUp, so googletest then skips the test's body.
class DevicePhone : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    }

    // Bad input: exit status 2 and one line on stderr holding `message`.
    void refused(std::vector<std::string> command, const std::string& message)
    {
        // The command comes without "device", and its first word labels a failure.
        command.insert(command.begin(), "device");
        auto result = device.nivoractl(command);
        EXPECT_EQ(result.exitCode, 2) << command[1];
        EXPECT_NE(result.errors.find(message), std::string::npos) << result.errors;
        EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
    }

    // The text must end a line but need not begin it: "42%" is also found in "充电中 42%".
    bool shows(const std::string& text) { return device.texts().find(text + "\n") != std::string::npos; }

    // The screenshot goes into the device's folder and so disappears with it. The pictures can
    // repeat from run to run because the virtual clock stands still between commands.
    void matchesGolden(const std::string& name)
    {
        const std::string file = (device.root() / (name + ".png")).string();
        ASSERT_TRUE(device.run({"screenshot", file, "--scale", "1"}));
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        // Strict: a changed word on the screen is a few hundred pixels of a third of a million.
        auto compared = nv::golden::compareWithReference(image, "tests/sim/golden", name, {24, 0.0002});
        cairo_surface_destroy(image);
        EXPECT_TRUE(compared) << name << ": " << (compared ? "" : compared.error().message);
    }

    // googletest makes a new fixture object for each test, so no test sees another's calls,
    // wallpaper or battery level.
    TestDevice device;
};

TEST_F(DevicePhone, ACallCoversTheAppInFrontAndGivesItBackWhenItEnds)
{
    ASSERT_TRUE(device.run({"swipe", "up"}));
    ASSERT_TRUE(device.texts().starts_with("设置\n")) << "a swipe up unlocks: " << device.texts();
    // A tap on an icon asks the device to open its application, which then launches.
    ASSERT_TRUE(device.run({"tap-text", "微信"}));
    // This wait is in the host's time: the application starts as a process of its own, and the tap
    // may return before its first screen is there.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    const std::string chatList = "微信\n文件传输助手\n";
    while (!device.texts().starts_with(chatList) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(device.texts().starts_with(chatList)) << "the messaging app opened from its icon: " << device.texts();
    // Marks the end of the log, so that eventsOf returns just what the next step causes. It is
    // taken anew before each step whose events are compared.
    size_t from = device.systemLog().size();
    ASSERT_TRUE(device.run({"call", "incoming", "+86 (138) 0013-8000"}));
    EXPECT_TRUE(shows("+86 (138) 0013-8000") && shows("来电") && shows("接听")) << device.texts();
    EXPECT_FALSE(shows("文件传输助手")) << "the call screen covers the app";
    // Whole strings are compared, so an extra or repeated event fails as well as a missing one.
    EXPECT_EQ(device.eventsOf("WeChat", from), "resignActive\n");
    EXPECT_EQ(device.eventsOf("InCallService", from), "call incoming +86 (138) 0013-8000\n");
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "call begin +86 (138) 0013-8000 incoming\n");
    // The refusal names the call in progress, not the number that was asked for.
    refused({"call", "outgoing", "10086"}, "a call with +86 (138) 0013-8000 is in progress");

    ASSERT_TRUE(device.run({"tap-text", "接听"}));
    EXPECT_TRUE(shows("00:00") && shows("静音")) << "answered on the call screen: " << device.texts();
    ASSERT_TRUE(device.run({"call", "hold"}));
    EXPECT_TRUE(shows("保持")) << device.texts();
    // Taken after the answer and the hold, so the events of those two steps stay out of the
    // comparison below.
    from = device.systemLog().size();
    ASSERT_TRUE(device.run({"call", "end"}));
    EXPECT_TRUE(device.texts().starts_with(chatList)) << "the app is in front again: " << device.texts();
    EXPECT_EQ(device.eventsOf("InCallService", from), "call end\n");
    EXPECT_EQ(device.eventsOf("SpringBoard", from), "call end\n");
    EXPECT_EQ(device.eventsOf("WeChat", from), "activate\n");

    // Leaves the messaging app, so the next calls begin from the home screen and must give that
    // back, with "设置" as its first text.
    ASSERT_TRUE(device.run({"press", "home"}));
    ASSERT_TRUE(device.run({"call", "outgoing", "10086"}));
    EXPECT_TRUE(shows("10086") && shows("正在呼叫…")) << device.texts();
    ASSERT_TRUE(device.run({"call", "alerting"}));
    EXPECT_TRUE(shows("正在响铃…")) << device.texts();
    from = device.systemLog().size();
    ASSERT_TRUE(device.run({"tap-text", "结束"}));
    EXPECT_TRUE(device.texts().starts_with("设置\n")) << device.texts();
    // Ending the call with the button on its screen is heard as "call hangup", whereas the command
    // above was heard as "call end".
    EXPECT_EQ(device.eventsOf("InCallService", from), "call hangup\n");
    // Hangs up a call that was never answered, this time by command and not by the button.
    ASSERT_TRUE(device.run({"call", "incoming", "10010"}));
    ASSERT_TRUE(device.run({"call", "hangup"}));
    EXPECT_TRUE(device.texts().starts_with("设置\n")) << device.texts();

    // The call before has ended, so connect is refused for want of a call. The other two are
    // refused for their arguments.
    refused({"call", "connect"}, "no call is in progress");
    refused({"call", "incoming"}, "expected one NUMBER");
    refused({"call", "ring"}, "expected incoming, outgoing, alerting, connect, hold, end or hangup");
}

TEST_F(DevicePhone, ChargerBatteryBannerWallpaperAndRingtonePicker)
{
    // The level is still the full 100% of a fresh boot. The steps build on each other: the new
    // level must keep the charging text, and unplugging must keep the level.
    ASSERT_TRUE(device.run({"power", "wireless"}));
    EXPECT_TRUE(shows("充电中 100%")) << device.texts();
    ASSERT_TRUE(device.run({"battery", "42"}));
    EXPECT_TRUE(shows("充电中 42%")) << device.texts();
    ASSERT_TRUE(device.run({"power", "unplugged"}));
    EXPECT_TRUE(shows("42%")) << device.texts();
    // 101 is the first whole number past the accepted range.
    refused({"battery", "101"}, "battery 101: expected a whole percentage from 0 to 100");
    refused({"power", "solar"}, "power solar: expected wired, wireless or unplugged");

    ASSERT_TRUE(device.run({"banner", "com.apple.shortcuts", "自动化已运行"}));
    EXPECT_TRUE(shows("快捷指令") && shows("自动化已运行")) << device.texts();
    // Five seconds of the device's time, not the test's: without this wait the clock would stand
    // still and the banner would stay.
    ASSERT_TRUE(device.run({"wait", "5"}));
    EXPECT_FALSE(shows("自动化已运行")) << "the banner goes after a few seconds";
    refused({"banner", "com.example.none", "x"}, "unknown bundle identifier com.example.none");

    const auto red = device.root() / "red.png";
    // One plain colour, so the pixel read back is exactly {255, 0, 0} however the picture is
    // scaled to the screen.
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
    cairo_t* cr = cairo_create(picture);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_write_to_png(picture, red.c_str());
    cairo_surface_destroy(picture);
    // The wallpaper is looked at on the home screen, at a point near the top left corner.
    ASSERT_TRUE(device.run({"unlock"}));
    ASSERT_TRUE(device.run({"wallpaper", red.string()}));
    EXPECT_EQ(device.pixel(5, 5), (std::array<int, 3>{255, 0, 0}));
    ASSERT_TRUE(device.run({"wallpaper", "none"}));
    // With no wallpaper the same point is black, which also shows that the red one is gone.
    EXPECT_EQ(device.pixel(5, 5), (std::array<int, 3>{0, 0, 0}));
    refused({"wallpaper", (device.root() / "missing.png").string()}, "cannot read the file");
    // A folder exists but is no picture file, and gets the same message as a missing one.
    refused({"wallpaper", (device.root() / "var").string()}, "cannot read the file");

    ASSERT_TRUE(device.run({"ringtone-picker"}));
    EXPECT_TRUE(shows("电话铃声") && shows("开场（默认）")) << device.texts();
    // Looked for while the picker is open, since its absence would prove nothing once home is
    // pressed.
    EXPECT_FALSE(shows("无")) << "the phone's own setting lists tones only";
    ASSERT_TRUE(device.run({"press", "home"}));
    EXPECT_FALSE(shows("电话铃声")) << device.texts();
}

// The pictures form one sequence on one device, so each depends on the steps before it. A step
// added or moved here can change every later picture.
TEST_F(DevicePhone, TheShellsScreensAndACallScreenLookAsBefore)
{
    matchesGolden("shell-lock-screen");
    ASSERT_TRUE(device.run({"unlock"}));
    matchesGolden("shell-home-screen");
    ASSERT_TRUE(device.run({"control-center", "open"}));
    matchesGolden("shell-control-center");
    // Closed again so that the banner is pictured over the home screen.
    ASSERT_TRUE(device.run({"control-center", "close"}));
    ASSERT_TRUE(device.run({"banner", "com.tencent.xin", "你好"}));
    matchesGolden("shell-banner");
    ASSERT_TRUE(device.run({"call", "incoming", "+86 (138) 0013-8000"}));
    matchesGolden("call-incoming");
    ASSERT_TRUE(device.run({"call", "connect"}));
    matchesGolden("call-connected");
}

} // namespace
