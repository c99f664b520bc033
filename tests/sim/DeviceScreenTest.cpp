// End-to-end: what the screen shows across the device's processes as a person moves
// between the lock screen, the home screen, an application and the control center,
// and the calls each move sends the processes.

#include "tests/sim/DeviceFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <sstream>

namespace {

using nv::test::TestDevice;

class DeviceScreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    }

    void run(std::vector<std::string> command)
    {
        command.insert(command.begin(), "device");
        auto result = device.nivoractl(command);
        ASSERT_EQ(result.exitCode, 0) << command[1] << ": " << result.errors;
    }

    std::string texts() { return device.nivoractl({"device", "texts"}).output; }

    // The screen's pixel at a point, at scale 1.
    std::array<int, 3> pixel(int x, int y)
    {
        const std::string file = (device.root() / "screen.png").string();
        run({"screenshot", file, "--scale", "1"});
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
        cairo_surface_destroy(image);
        return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
    }

    // The device events a process logged since `from`, one "name args" a line.
    std::string eventsOf(const std::string& process, size_t from)
    {
        std::istringstream log(device.systemLog().substr(from));
        std::string line;
        std::string events;
        while (std::getline(log, line)) {
            auto at = line.find("]: device event: ");
            if (line.starts_with(process + "[") && at != std::string::npos)
                events += line.substr(at + 17) + "\n";
        }
        return events;
    }

    TestDevice device;
};

TEST_F(DeviceScreen, TheLockScreenTheHomeScreenAnAppAndTheControlCenterStackAsOnAPhone)
{
    const std::array<int, 3> white{255, 255, 255};
    const std::string lockScreen = "100%\n6月1日 星期一\n09:41\n向上轻扫以解锁\n";
    EXPECT_EQ(texts(), lockScreen) << "the device boots locked";
    const auto lockCorner = pixel(5, 5);

    run({"unlock"});
    EXPECT_TRUE(texts().starts_with("设置\n微信\n信息\n照片\n")) << texts();
    EXPECT_NE(pixel(5, 5), lockCorner) << "the lock screen darkens the wallpaper the home screen shows";
    run({"open", "com.tencent.xin"});
    EXPECT_TRUE(texts().starts_with(chatList)) << "the app in front covers the home screen";
    EXPECT_EQ(texts().find("SpringBoard"), std::string::npos);
    EXPECT_EQ(pixel(5, 5), appBar);

    run({"control-center", "open"});
    EXPECT_NE(texts().find("微信\n"), std::string::npos) << "the control center dims the app without hiding it";
    EXPECT_NE(texts().find("手电筒\n"), std::string::npos) << texts();
    EXPECT_EQ(pixel(5, 5), (std::array<int, 3>{102, 102, 102}));
    run({"control-center", "close"});

    run({"press", "lock"});
    EXPECT_EQ(texts(), "");
    EXPECT_EQ(pixel(200, 400), (std::array<int, 3>{0, 0, 0})) << "a screen that is off is black";
    auto touch = device.nivoractl({"device", "tap", "100", "100"});
    EXPECT_EQ(touch.exitCode, 2);
    EXPECT_NE(touch.errors.find("the screen is off"), std::string::npos) << touch.errors;

    run({"press", "lock"});
    EXPECT_EQ(texts(), lockScreen) << "the side button wakes the locked device";
    EXPECT_EQ(pixel(5, 5), lockCorner);
    run({"unlock"});
    EXPECT_TRUE(texts().starts_with(chatList)) << "unlocking returns to the app that was in front";
    run({"press", "home"});
    EXPECT_TRUE(texts().starts_with("设置\n")) << texts();
}

TEST_F(DeviceScreen, EachMoveSendsTheShellAndTheAppTheirCallsInOrder)
{
    run({"unlock"});
    size_t from = device.systemLog().size();
    run({"open", "com.tencent.xin"});
    EXPECT_EQ(eventsOf("SpringBoard", from), "appOpened com.tencent.xin\n");
    EXPECT_EQ(eventsOf("WeChat", from), "activate\n");

    from = device.systemLog().size();
    run({"control-center", "open"});
    run({"control-center", "close"});
    EXPECT_EQ(eventsOf("SpringBoard", from), "controlCenter open\ncontrolCenter close\n");
    EXPECT_EQ(eventsOf("WeChat", from), "resignActive\nactivate\n");

    from = device.systemLog().size();
    run({"press", "lock"});
    run({"unlock"});
    EXPECT_EQ(eventsOf("SpringBoard", from), "lock\nwake\nunlock\n");
    EXPECT_EQ(eventsOf("WeChat", from), "resignActive\nactivate\n");

    from = device.systemLog().size();
    run({"press", "home"});
    EXPECT_EQ(eventsOf("WeChat", from), "resignActive\nbackground\n");
    EXPECT_EQ(eventsOf("SpringBoard", from), "home\n");
}

} // namespace
