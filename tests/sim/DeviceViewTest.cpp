// End-to-end: the device's live window on a headless X server, driven by xdotool as
// a person's mouse and keyboard, on a device booted on the real clock.

#include "platform/device/control/ControlHandlers.h"
#include "platform/device/control/SharedPixels.h"
#include "platform/system/DeviceFileSystem.h"
#include "sim/control/ControlClient.h"
#include "tests/sim/DeviceFixture.h"
#include "tests/support/XDisplay.h"

#include <cairo.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

namespace {

using nv::device::control::handlers::DrawOutcome;
using nv::test::BackgroundProcess;
using nv::test::TestDevice;
using nv::test::XDisplay;

// The device runs on the real clock here: what it does takes the time it takes.
bool eventually(const std::function<bool()>& condition, std::chrono::seconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return true;
}

// The share of pixels of `a` within 3 levels of `b` in each colour.
double sameShare(cairo_surface_t* a, cairo_surface_t* b)
{
    const int width = cairo_image_surface_get_width(a);
    const int height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
        return 0;
    std::int64_t same = 0;
    for (int y = 0; y < height; ++y) {
        const auto* rowA = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        const auto* rowB = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width; ++x) {
            bool close = true;
            for (int shift : {0, 8, 16})
                close = close && std::abs(static_cast<int>((rowA[x] >> shift) & 0xff) - static_cast<int>((rowB[x] >> shift) & 0xff)) <= 3;
            same += close;
        }
    }
    return static_cast<double>(same) / (static_cast<double>(width) * height);
}

std::string fileText(const std::filesystem::path& path)
{
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

bool xdotool(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return nv::test::runProcess(argv).exitCode == 0;
}

TEST(DeviceView, TheWindowShowsTheScreenAndTakesTheMouseAndKeyboard)
{
    if (!XDisplay::available())
        GTEST_SKIP() << "xvfb-run is not installed: the live window needs an X server";
    TestDevice device;
    ASSERT_TRUE(device.run({"boot"})) << "a person's device runs on the real clock";
    auto headless = nv::test::runProcess({"env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", NIVORACTL_PATH, "--root",
                                          device.root().string(), "device", "view"});
    EXPECT_EQ(headless.exitCode, 2);
    EXPECT_NE(headless.errors.find("no display to open a window on (without a display, run it under xvfb-run)"),
              std::string::npos) << headless.errors;

    XDisplay display;
    ASSERT_TRUE(display.ready()) << display.error();
    const std::string viewerErrors = (device.root() / "viewer.log").string();
    BackgroundProcess viewer({NIVORACTL_PATH, "--root", device.root().string(), "device", "view", "--scale", "1"},
                             viewerErrors);
    auto window = display.findWindow("Nivora device", std::chrono::seconds(30));
    ASSERT_TRUE(window) << fileText(viewerErrors);
    EXPECT_EQ(display.windowSize(*window), "390x844");

    // The lock screen, as the device's own screenshot shows it (the clock's minute may
    // turn between the two).
    const std::string shot = (device.root() / "lock.png").string();
    ASSERT_TRUE(device.run({"screenshot", shot, "--scale", "1"}));
    XDisplay::Image lock(cairo_image_surface_create_from_png(shot.c_str()));
    EXPECT_TRUE(eventually([&] {
        auto shown = display.capture(*window);
        return shown && sameShare(shown.get(), lock.get()) > 0.97;
    })) << "the window shows the lock screen";

    // A swipe up with the mouse unlocks; a click on the messaging app's icon opens it.
    ASSERT_TRUE(xdotool({"mousemove", "--window", *window, "195", "760", "mousedown", "1", "mousemove", "--window",
                         *window, "195", "650", "mousemove", "--window", *window, "195", "500", "mousemove", "--window",
                         *window, "195", "350", "mouseup", "1"}));
    ASSERT_TRUE(eventually([&] { return device.texts().starts_with("设置\n微信\n"); })) << device.texts();
    device.select();
    auto client = nv::sim::ControlClient::connect();
    ASSERT_TRUE(client.ok()) << client.error().message;
    auto texts = client->processTexts("SpringBoard", 0);
    ASSERT_TRUE(texts.ok()) << texts.error().message;
    std::optional<nv::sim::ShownText> label;
    for (const auto& text : *texts) {
        if (text.text == "微信")
            label = text;
    }
    ASSERT_TRUE(label) << "the home screen shows the messaging app's icon";
    const int iconX = static_cast<int>(label->x + label->width / 2);
    const int iconY = static_cast<int>(label->y - 30); // the icon sits above its name
    ASSERT_TRUE(xdotool({"mousemove", "--window", *window, std::to_string(iconX), std::to_string(iconY), "click", "1"}));
    EXPECT_TRUE(eventually([&] { return device.nivoractl({"device", "views"}).output.find("WeChat (windows):") != std::string::npos; }))
        << device.nivoractl({"device", "views"}).output << fileText(viewerErrors);

    // A click focuses the search field; typing in the window reaches it.
    ASSERT_TRUE(eventually([&] { return device.texts().starts_with("微信\n"); })) << device.texts();
    ASSERT_TRUE(xdotool({"mousemove", "--window", *window, "195", "116", "click", "1"}));
    ASSERT_TRUE(xdotool({"windowfocus", "--sync", *window}));
    ASSERT_TRUE(xdotool({"type", "--delay", "30", "hello"}));
    EXPECT_TRUE(eventually([&] { return device.texts().find("hello\n") != std::string::npos; }))
        << device.texts() << fileText(viewerErrors);
    // Backspace deletes as the phone's delete key does.
    ASSERT_TRUE(xdotool({"key", "--delay", "30", "BackSpace", "BackSpace"}));
    EXPECT_TRUE(eventually([&] { return device.texts().find("hel\n") != std::string::npos; }))
        << device.texts() << fileText(viewerErrors);

    // The Home key is the home button.
    ASSERT_TRUE(xdotool({"key", "Home"}));
    EXPECT_TRUE(eventually([&] { return device.texts().starts_with("设置\n微信\n"); })) << device.texts();

    // The sideways wheel drags the home screen over to its second page.
    ASSERT_TRUE(xdotool({"mousemove", "--window", *window, "195", "400", "click", "--repeat", "6", "--delay", "30", "7"}));
    EXPECT_TRUE(eventually([&] { return device.texts().starts_with("计算器\n"); })) << device.texts();

    // F2 opens the control center and closes it again.
    ASSERT_TRUE(xdotool({"key", "F2"}));
    EXPECT_TRUE(eventually([&] { return device.texts().find("\n手电筒\n") != std::string::npos; })) << device.texts();
    ASSERT_TRUE(xdotool({"key", "F2"}));
    EXPECT_TRUE(eventually([&] { return device.texts().find("\n手电筒\n") == std::string::npos; })) << device.texts();

    // Closing the window leaves the device running.
    EXPECT_EQ(viewer.stop(), 0) << fileText(viewerErrors);
    auto status = device.nivoractl({"device", "status"});
    EXPECT_EQ(status.exitCode, 0);
    EXPECT_NE(status.output.find("SpringBoard (com.apple.springboard): running"), std::string::npos) << status.output;
    EXPECT_NE(status.output.find("WeChat (com.tencent.xin): running"), std::string::npos) << status.output;
}

// What the window asks of each process, on the virtual clock: a process draws only
// when something happened in it or its pixels moved within the last half second,
// and it tells the bus when something happens, so a still window can sleep.
TEST(DeviceView, AProcessDrawsOnlyWhenItsScreenCanHaveChangedAndSaysWhenItDoes)
{
    TestDevice device;
    ASSERT_TRUE(device.run({"boot", "--clock", "virtual"}));
    device.select();
    auto client = nv::sim::ControlClient::connect();
    ASSERT_TRUE(client.ok()) << client.error().message;
    ASSERT_TRUE(client->watchScreenChanges().ok());
    const std::string file = (device.root() / "shell.px").string();
    auto draw = [&] {
        auto outcome = client->draw("SpringBoard", 2, 1, file);
        return outcome ? static_cast<DrawOutcome>(*outcome) : static_cast<DrawOutcome>(-1);
    };

    EXPECT_EQ(draw(), DrawOutcome::Changed);
    auto pixels = nv::device::control::SharedPixels::open(file);
    ASSERT_TRUE(pixels.ok()) << pixels.error().message;
    EXPECT_EQ(pixels->width(), 390);
    EXPECT_EQ(pixels->height(), 844);
    EXPECT_EQ(draw(), DrawOutcome::Same) << "pixels that changed just now may change again";
    ASSERT_TRUE(device.run({"wait", "1"}));
    EXPECT_EQ(draw(), DrawOutcome::Kept) << "nothing happened and nothing moved for a second";
    EXPECT_EQ(draw(), DrawOutcome::Kept);
    ASSERT_TRUE(device.run({"wait", "60"}));
    EXPECT_EQ(draw(), DrawOutcome::Changed) << "the lock screen's clock turned to the next minute on a timer";
    EXPECT_FALSE(client->draw("SpringBoard", 2, 0, file).ok()) << "a scale of 0 is refused";

    (void)client->screenChanged();
    ASSERT_TRUE(device.run({"unlock"}));
    EXPECT_TRUE(eventually([&] {
        auto changed = client->screenChanged();
        return changed.ok() && *changed;
    }))
        << "the shell says its screen changed";
    EXPECT_EQ(draw(), DrawOutcome::Changed) << "the home screen replaced the lock screen";
    auto frame = client->frame(1, (device.root() / "view.px").string());
    ASSERT_FALSE(frame.ok()) << "the window refuses a device on the virtual clock";
    EXPECT_NE(frame.error().message.find("virtual clock"), std::string::npos) << frame.error().message;
}

} // namespace
