// End-to-end: the extras installed into a device on the virtual clock, driven as a
// person would, with what the screen shows read back as texts and screenshot pixels.

#include "tests/sim/DeviceFixture.h"

#include "platform/foundation/PropertyListFile.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <numbers>
#include <string>
#include <thread>

namespace {

namespace fs = std::filesystem;
using nv::test::TestDevice;
using Rgb = std::array<int, 3>;

// lockedSince takes this text as the sign that the lock screen is in front once the screen is lit
// again.
constexpr const char* kLockScreenText = "向上轻扫以解锁";
// The home screen of the 390 × 844 point screen: empty space below the icons, the
// clock icon, a dock spot between two icons, the first page dot.
constexpr int kEmptyX = 195, kEmptyY = 500;
constexpr int kIconX = 241, kIconY = 247; // the icon pages start below the status bar
constexpr int kDockX = 195, kDockY = 733;
constexpr int kDotX = 187, kDotY = 704;
// The charging ring: centre and radius.
constexpr double kRingX = 195, kRingY = 422, kRingRadius = 135;
// These three colours lie far apart: each pair differs by more than 140 in at least one channel.
// With the default tolerance of near, one pixel can therefore never match two of them.
constexpr Rgb kRingGreen = {38, 209, 88};
constexpr Rgb kRingGrey = {220, 220, 220};
constexpr Rgb kWallpaper = {180, 40, 60};

// Compares channel by channel, with the tolerance included. Against the wallpaper (180, 40, 60), a
// pixel of (192, 40, 60) still counts as near, while (193, 40, 60) does not, however well the
// other two channels fit.
bool near(const Rgb& a, const Rgb& b, int tolerance = 12)
{
    for (size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance)
            return false;
    return true;
}

std::string text(const Rgb& c)
{
    return "(" + std::to_string(c[0]) + ", " + std::to_string(c[1]) + ", " + std::to_string(c[2]) + ")";
}

// One screenshot at scale 1, kept as a file beside the device for a look.
class Screenshot {
public:
    // Scale 1 makes one pixel of the file equal to one point of the screen, so the point constants
    // above can index the image directly. A failed command is reported with EXPECT because the
    // ASSERT macros return from the function, which a constructor does not allow.
    Screenshot(const TestDevice& device, const std::string& name)
    {
        const std::string file = (device.root() / (name + ".png")).string();
        EXPECT_TRUE(device.run({"screenshot", file, "--scale", "1"}));
        m_image = cairo_image_surface_create_from_png(file.c_str());
    }
    // The object owns the cairo surface. The PNG file itself stays in the device's folder.
    ~Screenshot() { cairo_surface_destroy(m_image); }

    Rgb pixel(int x, int y) const
    {
        // The stride is in bytes and may include padding, so the row is found on the byte pointer
        // first, and x then indexes whole 32-bit pixels.
        const unsigned char* row = cairo_image_surface_get_data(m_image) + y * cairo_image_surface_get_stride(m_image);
        const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
        // Cairo keeps a pixel as one native-endian 32-bit word with red in bits 16 to 23, green in
        // 8 to 15 and blue in 0 to 7. Shifting the word gives the same channels on either byte
        // order.
        return {static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff), static_cast<int>(argb & 0xff)};
    }
    // The point of the ring `degrees` clockwise from its top.
    Rgb ring(double degrees) const
    {
        // Sine goes to x and the negated cosine to y because the angle starts at the top and y
        // grows downwards. For 42 degrees this gives x = 195 + 90.3 and y = 422 - 100.3, which
        // rounds to the pixel (285, 322).
        const double a = degrees * std::numbers::pi / 180;
        return pixel(static_cast<int>(std::lround(kRingX + kRingRadius * std::sin(a))),
                     static_cast<int>(std::lround(kRingY - kRingRadius * std::cos(a))));
    }

private:
    cairo_surface_t* m_image;
};

// One booted device serves the whole suite, so switches, battery, charger and lock state carry
// over from one test to the next. A test therefore writes its own switches first, and those that
// plug in a charger unplug it at the end.
class ExtrasDevice : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_device = std::make_unique<TestDevice>();
        auto boot = s_device->nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
        ASSERT_TRUE(s_device->run({"install", EXTRAS_BUILD_DIR}));
        // A plain wallpaper, so what covers it shows.
        const std::string wallpaper = (s_device->root() / "plain.png").string();
        // The picture must be on disk before restartShell runs below, since that method applies
        // plain.png as the wallpaper. A single colour keeps the expected pixel the same wherever
        // the picture is scaled or cropped.
        cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 40, 40);
        cairo_t* cr = cairo_create(picture);
        cairo_set_source_rgb(cr, kWallpaper[0] / 255.0, kWallpaper[1] / 255.0, kWallpaper[2] / 255.0);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(picture, wallpaper.c_str());
        cairo_surface_destroy(picture);
        // The running shell started before the extras were installed.
        restartShell();
    }
    static void TearDownTestSuite() { s_device.reset(); }

protected:
    const TestDevice& device() const { return *s_device; }

    // The extras' switches: those named on, every other off.
    void setSwitches(std::initializer_list<const char*> on) const
    {
        // The file is written whole from a new dictionary, so a switch left out of the list loses
        // its earlier value. An empty list thus turns everything off.
        nv::plist::Dictionary settings;
        for (const char* key : on)
            settings.set(key, nv::plist::Value(std::string("1")));
        // The path below is a device path, so this device is selected before the write.
        device().select();
        ASSERT_TRUE(nv::plist::writeFile("/var/mobile/Library/Preferences/nivora", nv::plist::Value(settings)).ok());
    }

    // "killall -9 SpringBoard", as the settings panel restarts the shell; returns once
    // the new shell has launched, with the plain wallpaper.
    static void restartShell()
    {
        // The count goes up before the kill, because the status is expected to name the new total:
        // the first call waits for "restarted 1 time". The space after the number keeps 1 from
        // matching 11, and the missing plural ending lets "times" match too. A shell restart made
        // elsewhere would put the count out of step.
        ++s_restarts;
        const TestDevice& device = *s_device;
        auto killed = device.nivoractl({"device", "shell", "killall -9 SpringBoard"});
        ASSERT_EQ(killed.exitCode, 0) << killed.errors;
        const std::string restarted = "restarted " + std::to_string(s_restarts) + " time";
        // The limit is measured in real time, because the shell's process really has to start
        // again while the device's own clock is virtual.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (device.nivoractl({"device", "status"}).output.find(restarted) == std::string::npos
               && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        ASSERT_TRUE(device.run({"wait", "0.5"}));
        ASSERT_TRUE(device.run({"wallpaper", (device.root() / "plain.png").string()}));
    }

    // The added newline ties the match to the end of a line: a text followed by more characters on
    // its line does not count, while a line that merely ends with the text does.
    bool shows(const std::string& text) const { return device().texts().find(text + "\n") != std::string::npos; }
    // Whether the shell locked since the system log had `from` characters: locking
    // turns the screen off; the side button wakes it onto the lock screen.
    bool lockedSince(size_t from) const
    {
        // Without a lock event the method returns before touching the device, so a check that
        // expects false leaves the home screen as it was. When there is one, the check has a side
        // effect: the device is left awake on its lock screen and must be unlocked before the home
        // screen is used again.
        if (device().eventsOf("SpringBoard", from).find("lock\n") == std::string::npos)
            return false;
        EXPECT_EQ(device().texts(), "") << "the screen is off";
        EXPECT_TRUE(device().run({"press", "lock"}));
        return shows(kLockScreenText);
    }
    // Taken just before a gesture, this size is the starting offset for lockedSince, which then
    // ignores earlier lock events.
    size_t logSize() const { return device().systemLog().size(); }

    static std::unique_ptr<TestDevice> s_device;
    static int s_restarts;
};

std::unique_ptr<TestDevice> ExtrasDevice::s_device;
int ExtrasDevice::s_restarts = 0;

// The first part needs a shell that was launched with the switch off, as the suite's set-up leaves
// it. Only the restart in the middle makes the switch count.
TEST_F(ExtrasDevice, ADoubleTapOnEmptyHomeSpaceLocksOnceTheShellRestartedWithTheSwitchOn)
{
    setSwitches({"NIVORA_NIVORAEXTRAS_DOUBLETAPLOCK"});
    ASSERT_TRUE(device().run({"unlock"}));
    size_t from = logSize();
    ASSERT_TRUE(device().run({"doubletap", std::to_string(kEmptyX), std::to_string(kEmptyY)}));
    ASSERT_TRUE(device().run({"wait", "1"}));
    EXPECT_FALSE(lockedSince(from)) << "the shell read the switch at its launch, before it was on";

    restartShell();
    ASSERT_TRUE(device().run({"unlock"}));
    // The offset is taken again after the restart and the unlock, so that nothing they log is
    // counted. It then serves three gestures in a row, because the first two checks also prove
    // that no lock has been logged since.
    from = logSize();
    ASSERT_TRUE(device().run({"tap", std::to_string(kEmptyX), std::to_string(kEmptyY)}));
    // A full second between gestures keeps this tap from pairing with the ones that follow.
    ASSERT_TRUE(device().run({"wait", "1"}));
    EXPECT_FALSE(lockedSince(from)) << "a single tap";
    ASSERT_TRUE(device().run({"doubletap", std::to_string(kIconX), std::to_string(kIconY)}));
    ASSERT_TRUE(device().run({"wait", "1"}));
    EXPECT_FALSE(lockedSince(from)) << "a double tap on an icon";
    ASSERT_TRUE(device().run({"doubletap", std::to_string(kEmptyX), std::to_string(kEmptyY)}));
    EXPECT_TRUE(lockedSince(from)) << device().eventsOf("SpringBoard", from);
}

TEST_F(ExtrasDevice, DockBackgroundPageDotsAndAppNamesFollowTheirSwitchesFromAFreshShellStart)
{
    // The same pixels and texts are read in both states. The pass with the switches off proves
    // that the dock, the dot and the names are really there at the chosen points, without which
    // the second pass would prove little.
    for (const bool on : {false, true}) {
        if (on)
            setSwitches({"NIVORA_NIVORAEXTRAS_REMOVEDOCKBG", "NIVORA_NIVORAEXTRAS_REMOVEHOMEPAGECONTROL",
                         "NIVORA_NIVORAEXTRAS_HIDEAPPNAME"});
        else
            setSwitches({});
        // The switches must be written before this restart, since the test checks what a newly
        // started shell makes of them.
        restartShell();
        ASSERT_TRUE(device().run({"unlock"}));
        ASSERT_TRUE(device().run({"wait", "0.5"}));
        Screenshot home(device(), on ? "home-extras-on" : "home-extras-off");
        const Rgb dock = home.pixel(kDockX, kDockY);
        const Rgb dot = home.pixel(kDotX, kDotY);
        // Comparing with the flag covers both passes: switched on, the wallpaper must show through
        // at that point; switched off, something else must cover it.
        EXPECT_EQ(near(dock, kWallpaper), on) << "dock background at " << text(dock) << ", switches " << on;
        EXPECT_EQ(near(dot, kWallpaper), on) << "page dot at " << text(dot) << ", switches " << on;
        EXPECT_EQ(shows("设置"), !on) << device().texts();
        EXPECT_EQ(shows("快捷指令"), !on) << device().texts();
    }
}

// There is no restart between the two halves, so the test also shows that a running shell follows
// this switch as it changes, unlike the double-tap switch.
TEST_F(ExtrasDevice, AShortcutsBannerNeverShowsWithTheSwitchOnAndTheNextBannerDoes)
{
    setSwitches({"NIVORA_NIVORAEXTRAS_CLOSESHORTCUTSBANNER"});
    ASSERT_TRUE(device().run({"banner", "com.apple.shortcuts", "自动化已运行"}));
    EXPECT_FALSE(shows("自动化已运行")) << device().texts();
    // A banner from another app comes right after the suppressed one, to show that the suppressed
    // banner does not hold up its successor.
    ASSERT_TRUE(device().run({"banner", "com.apple.MobileSMS", "晚上见"}));
    EXPECT_TRUE(shows("晚上见") && shows("信息")) << device().texts();
    // Six seconds give this banner time to leave before the next case posts its own.
    ASSERT_TRUE(device().run({"wait", "6"}));

    setSwitches({});
    ASSERT_TRUE(device().run({"banner", "com.apple.shortcuts", "自动化已运行"}));
    EXPECT_TRUE(shows("自动化已运行") && shows("快捷指令")) << device().texts();
    ASSERT_TRUE(device().run({"wait", "6"}));
}

// At 15 % the arc covers 0.15 × 360 = 54 degrees. The sample at 42 degrees lies inside that arc
// and the one at 70 outside it, while 10 degrees is reached early in the sweep. The waits add up
// to 0.5, 1.5 and 3.3 seconds after the charger is plugged in.
TEST_F(ExtrasDevice, ThePluggedChargerSweepsTheRingToTheLevelThenTheWindowFadesAndTouchesPassThrough)
{
    setSwitches({"NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE", "NIVORA_NIVORAEXTRAS_DOUBLETAPLOCK"});
    restartShell();
    ASSERT_TRUE(device().run({"unlock"}));
    // The level is set before the charger is connected, so the ring has 15 % as its target from
    // the start.
    ASSERT_TRUE(device().run({"battery", "15"}));
    ASSERT_TRUE(device().run({"power", "wired"}));
    ASSERT_TRUE(device().run({"wait", "0.5"}));
    {
        Screenshot half(device(), "ring-0.5s");
        EXPECT_TRUE(near(half.ring(10), kRingGreen)) << "the arc has started: " << text(half.ring(10));
        EXPECT_TRUE(near(half.ring(42), kRingGrey)) << "but not reached the level: " << text(half.ring(42));
    }
    ASSERT_TRUE(device().run({"wait", "1"}));
    {
        Screenshot full(device(), "ring-1.5s");
        EXPECT_TRUE(near(full.ring(42), kRingGreen)) << "the arc reached 15 %: " << text(full.ring(42));
        EXPECT_TRUE(near(full.ring(70), kRingGrey)) << "and stopped there: " << text(full.ring(70));
        EXPECT_TRUE(shows("15.0%")) << device().texts();
    }
    ASSERT_TRUE(device().run({"wait", "1.8"}));
    {
        Screenshot gone(device(), "ring-3.3s");
        // Neither ring colour may be left: green would be the arc, grey the track beneath it.
        EXPECT_FALSE(near(gone.ring(10), kRingGreen) || near(gone.ring(10), kRingGrey)) << text(gone.ring(10));
        EXPECT_FALSE(shows("15.0%")) << device().texts();
    }
    const size_t from = logSize();
    // The tapped point is 78 points below the ring's centre, well within its radius of 135, so the
    // touch lands where the ring was drawn.
    ASSERT_TRUE(device().run({"doubletap", std::to_string(kEmptyX), std::to_string(kEmptyY)}));
    EXPECT_TRUE(lockedSince(from)) << "the faded window lets the double tap reach the home screen";
    ASSERT_TRUE(device().run({"power", "unplugged"}));
}

TEST_F(ExtrasDevice, BothShellExtensionsKeepTheirNotificationsWhicheverLoadsFirst)
{
    setSwitches({"NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE"});
    ASSERT_TRUE(device().run({"battery", "15"}));
    // Extensions load in sorted name order: "aprobe" before the extras, "zprobe" after.
    for (const std::string name : {"aprobe", "zprobe"}) {
        // Both probes are removed, whichever pass this is, so that one probe at a time is
        // installed. In the first pass there may be nothing to delete; fs::remove then returns
        // false and does not throw.
        for (const char* old : {"aprobe", "zprobe"}) {
            fs::remove(device().root() / "Library/Extensions" / (std::string(old) + ".so"));
            fs::remove(device().root() / "Library/Extensions" / (std::string(old) + ".plist"));
        }
        device().installExtension(name, CENTER_PROBE_PATH, {"SpringBoard"});
        // Cutting the log at this offset keeps a line from the previous pass's probe from
        // satisfying the check.
        const size_t from = device().systemLog().size();
        restartShell();
        const std::string log = device().systemLog().substr(from);
        EXPECT_NE(log.find("centerprobe: heard"), std::string::npos) << name << ": " << log;
        ASSERT_TRUE(device().run({"power", "wireless"}));
        ASSERT_TRUE(device().run({"wait", "1.5"}));
        EXPECT_TRUE(shows("15.0%")) << name << ": the extras still hear the battery name: " << device().texts();
        // Unplugging and waiting gives the next pass a new connection to react to, and time for
        // the percentage to go, so that its check cannot pass on a leftover text.
        ASSERT_TRUE(device().run({"power", "unplugged"}));
        ASSERT_TRUE(device().run({"wait", "3"}));
    }
}

} // namespace
