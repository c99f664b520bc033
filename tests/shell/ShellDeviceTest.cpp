// End to end: the shell extension installed in a device on the virtual clock, driven
// through the device's commands as a person and the phone's events drive it, and
// judged by what the screen shows and what the settings hold.
//
// The boards play a clip of half a second of red, then half a second of blue, so the
// colour of a point tells where the video is, and whether it moves on.

#include "tests/platform/media/TestClips.h"
#include "tests/sim/DeviceFixture.h"

#include "model/MMSettingKeys.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

namespace nv::test {
namespace {

namespace fs = std::filesystem;

// A point that no icon, label or tile covers on the home screen, the lock screen and
// the control center.
constexpr int kX = 195;
constexpr int kY = 560;
constexpr int kControlCenterX = 195;
constexpr int kControlCenterY = 520;

enum class Colour { Red, Blue, Green, Other };

Colour classify(const std::array<int, 3>& rgb)
{
    const auto [r, g, b] = rgb;
    if (r > 150 && g < 90 && b < 90)
        return Colour::Red;
    if (b > 150 && r < 90 && g < 90)
        return Colour::Blue;
    if (g > 150 && r < 90 && b < 90)
        return Colour::Green;
    return Colour::Other;
}

const char* name(Colour colour)
{
    switch (colour) {
    case Colour::Red: return "red";
    case Colour::Blue: return "blue";
    case Colour::Green: return "green";
    default: return "other";
    }
}

class ShellDevice : public ::testing::Test {
protected:
    void SetUp() override
    {
        installShellExtension();
        device.select();
        NivoraSetDeliverable(NivoraDeliverable::panel);
        for (UIBoardSlotCode slot : {UIBoardSlotHome, UIBoardSlotLock, UIBoardSlotControlCenter})
            applyVideoBoard(slot, "red-then-blue.mp4");
        set(MMSettingKey::customType, "1");
        auto boot = device.nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    }

    // The library and its filter, as a package puts them.
    void installShellExtension()
    {
        const fs::path library = NIVORA_EXTENSION_PATH;
        const fs::path folder = device.root() / "Library/Extensions";
        fs::create_directories(folder);
        fs::copy_file(library, folder / library.filename());
        fs::copy_file(fs::path(library).replace_extension(".plist"), folder / "libnivora.plist");
    }

    void applyVideoBoard(UIBoardSlotCode slot, const std::string& clip)
    {
        const std::string devicePath = "/var/mobile/Media/DCIM/" + clip;
        fs::create_directories(device.root() / "var/mobile/Media/DCIM");
        fs::copy_file(clipPath(clip), device.root() / devicePath.substr(1), fs::copy_options::overwrite_existing);
        auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
        video->videoUrl = "file://" + devicePath;
        video->haveVolume = "0";
        UIToolManager::applyUIBoardModel(*nivora::newBoard("e2e", {video}), slot);
    }

    void set(std::string_view key, const std::string& value)
    {
        auto result = device.nivoractl({"settings", "set", std::string(key), value});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
    }

    std::string get(std::string_view key)
    {
        std::string value = device.nivoractl({"settings", "get", std::string(key)}).output;
        if (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }

    // The call flag as the relay leaves it: the relay reaches the shell over the bus
    // and its save lands a moment after the call command returns, so time is moved
    // on in small steps (two seconds at most) until the flag reads `expected`.
    std::string callFlagOnceRelayed(const std::string& expected)
    {
        std::string flag = get(MMSettingKey::isCalling);
        for (int step = 0; step < 40 && flag != expected; ++step) {
            wait(0.05);
            flag = get(MMSettingKey::isCalling);
        }
        return flag;
    }

    void run(std::vector<std::string> command) { ASSERT_TRUE(device.run(command)); }
    void wait(double seconds) { run({"wait", std::to_string(seconds)}); }

    Colour colourAt(int x = kX, int y = kY) { return classify(device.pixel(x, y)); }

    // Moves time in small steps until the colour at the point changes, then a quarter
    // of a second on: the middle of the next half second of the clip.
    Colour middleOfNextPhase(int x = kX, int y = kY)
    {
        const Colour start = colourAt(x, y);
        for (int step = 0; step < 30 && colourAt(x, y) == start; ++step)
            wait(0.05);
        wait(0.25);
        return colourAt(x, y);
    }

    // The colours at the point every quarter second for `seconds`.
    std::string coloursOver(double seconds, int x = kX, int y = kY)
    {
        std::string seen;
        for (double t = 0; t < seconds; t += 0.25) {
            seen += std::string(name(colourAt(x, y))) + " ";
            wait(0.25);
        }
        return seen;
    }

    TestDevice device;
};

// How many times the colours went from red to blue.
int redToBlue(const std::string& colours)
{
    int count = 0;
    for (size_t at = colours.find("red blue"); at != std::string::npos; at = colours.find("red blue", at + 1))
        ++count;
    return count;
}

TEST_F(ShellDevice, AfterUnlockTheHomeBoardShowsBehindTheIconsAndItsVideoAdvancesAndLoops)
{
    run({"unlock"});
    EXPECT_NE(device.texts().find("设置\n"), std::string::npos) << "the icons are on top: " << device.texts();
    const std::string colours = coloursOver(2.5);
    EXPECT_GE(redToBlue(colours), 2) << "a one-second clip played for 2.5 s: " << colours;
    EXPECT_EQ(colours.find("other"), std::string::npos) << colours;
}

TEST_F(ShellDevice, TheLockScreenBoardShowsAndItsVideoPausesWhileTheScreenIsOff)
{
    const Colour before = middleOfNextPhase();
    ASSERT_NE(before, Colour::Other) << "the lock board shows on the lock screen";
    run({"press", "lock"}); // the screen goes off
    EXPECT_EQ(device.pixel(kX, kY), (std::array<int, 3>{0, 0, 0}));
    wait(0.5);
    run({"press", "lock"}); // and on again
    EXPECT_EQ(colourAt(), before) << "the video did not move while the screen was off";
    wait(0.5);
    EXPECT_NE(colourAt(), before) << "and plays on once it is on";
}

TEST_F(ShellDevice, TheControlCenterShowsItsBoardAndPausesTheHomeVideoUntilItCloses)
{
    run({"unlock"});
    const Colour home = middleOfNextPhase();
    ASSERT_NE(home, Colour::Other);
    run({"control-center", "open"});
    EXPECT_NE(device.texts().find("手电筒"), std::string::npos) << device.texts();
    const std::string controlCenter = coloursOver(1.25, kControlCenterX, kControlCenterY);
    EXPECT_GE(redToBlue(controlCenter), 1) << "the control-center board plays under the tiles: " << controlCenter;
    wait(0.25); // 1.5 s in all, an odd number of half seconds: a playing video would show the other colour
    run({"control-center", "close"});
    EXPECT_EQ(colourAt(), home) << "the home video stood still under the control center";
    wait(0.5);
    EXPECT_NE(colourAt(), home) << "and goes on once it closes";
}

TEST_F(ShellDevice, ANewWallpaperWritesThePreviewOnceAndNoImageWritesNothing)
{
    const auto picture = [&](const char* file, double red) {
        const fs::path path = device.root() / file;
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 39, 84);
        cairo_t* cr = cairo_create(surface);
        cairo_set_source_rgb(cr, red, 0.3, 0.6);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
        return path.string();
    };
    const std::string a = picture("a.png", 0.9);
    const std::string b = picture("b.png", 0.1);
    const std::string untouched = "untouched";
    struct Step {
        std::string wallpaper;
        bool written;
    };
    const Step steps[] = {{a, true}, {a, false}, {"none", false}, {b, true}, {a, true}};
    for (const Step& step : steps) {
        SCOPED_TRACE(step.wallpaper);
        set(MMSettingKey::homeScreenPreviewImage, untouched);
        run({"wallpaper", step.wallpaper});
        EXPECT_EQ(get(MMSettingKey::homeScreenPreviewImage) != untouched, step.written);
    }
}

TEST_F(ShellDevice, ACallOverTheLockScreenPausesNothingByItself)
{
    const Colour before = middleOfNextPhase();
    ASSERT_NE(before, Colour::Other);
    run({"call", "incoming", "10086"});
    // The relay's save lands a moment after the command returns: time moves on in
    // small steps until it has, half a second in all, into the other colour's phase.
    double waited = 0;
    for (; waited < 0.45 && get(MMSettingKey::isCalling) != "1"; waited += 0.05)
        wait(0.05);
    EXPECT_EQ(get(MMSettingKey::isCalling), "1") << "the relay reached the shell";
    wait(0.5 - waited);
    run({"call", "end"});
    EXPECT_NE(colourAt(), before) << "the lock video went on under the call screen";
}

TEST_F(ShellDevice, ACallIsRelayedIntoTheCallFlagAndItsEndClearsIt)
{
    run({"unlock"});
    run({"call", "incoming", "10086"});
    EXPECT_EQ(callFlagOnceRelayed("1"), "1");
    run({"call", "end"});
    EXPECT_EQ(callFlagOnceRelayed("0"), "0");
    // The home answer came before the relay cleared the flag: the home video waits
    // for the next change of what is in front.
    const Colour still = colourAt();
    wait(0.5);
    EXPECT_EQ(colourAt(), still);
    run({"open", "com.apple.Preferences"});
    run({"press", "home"});
    EXPECT_GE(redToBlue(coloursOver(1.5)), 1);
}

TEST_F(ShellDevice, TheCompanionCleanersVideoBecomesTheHomeBoardAtTheNextUnlockOnlyWhenSwitchedOn)
{
    const fs::path green = device.root() / "green.mp4";
    const std::string encode = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=lime:size=64x64:rate=30:duration=1 "
                               "-c:v libx264 -pix_fmt yuv420p '" + green.string() + "'";
    ASSERT_EQ(std::system(encode.c_str()), 0);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on" : "switched off");
        set(MMSettingKey::douyinOneStep, on ? "1" : "0");
        run({"companion-video", green.string()});
        wait(1);
        run({"unlock"});
        wait(0.3);
        if (on) {
            EXPECT_EQ(colourAt(), Colour::Green);
            EXPECT_EQ(get(MMSettingKey::douyinCount), "1");
        } else {
            EXPECT_NE(colourAt(), Colour::Green);
            EXPECT_EQ(get(MMSettingKey::douyinCount), "");
        }
        run({"press", "lock"});
        run({"press", "lock"});
    }
}

TEST_F(ShellDevice, WithTheMasterSwitchOffEachSceneGoesAtItsNextEvent)
{
    run({"unlock"});
    ASSERT_NE(colourAt(), Colour::Other);
    set(MMSettingKey::customType, "0");
    run({"control-center", "open"});
    EXPECT_EQ(colourAt(kControlCenterX, kControlCenterY), Colour::Other) << "no control-center board";
    run({"control-center", "close"});
    run({"press", "lock"});
    run({"press", "lock"});
    EXPECT_EQ(colourAt(), Colour::Other) << "no lock-screen board";
    run({"unlock"});
    EXPECT_EQ(colourAt(), Colour::Other) << "no home-screen board";
}

// What the kernel says of a process: its resident memory, open files and threads.
struct ProcessUse {
    long residentKB = -1;
    long files = 0;
    long threads = 0;
};

ProcessUse useOf(pid_t pid)
{
    ProcessUse use;
    const fs::path proc = "/proc/" + std::to_string(pid);
    std::ifstream status(proc / "status");
    for (std::string line; std::getline(status, line);) {
        if (line.rfind("VmRSS:", 0) == 0)
            use.residentKB = std::stol(line.substr(6));
    }
    std::error_code error;
    for (auto it = fs::directory_iterator(proc / "fd", error); !error && it != fs::directory_iterator(); it.increment(error))
        ++use.files;
    for (auto it = fs::directory_iterator(proc / "task", error); !error && it != fs::directory_iterator(); it.increment(error))
        ++use.threads;
    return use;
}

// A phone left on with a looping video on the home screen, looked at every ten
// seconds and locked and unlocked every minute, for five minutes (NIVORA_LONG_RUN_MINUTES asks for more): once the
// first minute has warmed everything up, the shell's memory, open files and threads
// stay where they were.
class ShellLongRun : public ShellDevice {};

TEST_F(ShellLongRun, TheShellsMemoryFilesAndThreadsStayFlatMinuteAfterMinute)
{
    const char* asked = std::getenv("NIVORA_LONG_RUN_MINUTES");
    const int minutes = asked ? std::max(2, std::atoi(asked)) : 5;
    const auto shell = device.recordedPid("SpringBoard");
    ASSERT_TRUE(shell);
    run({"unlock"});

    ProcessUse first;
    for (int minute = 1; minute <= minutes; ++minute) {
        // The screen is drawn every ten seconds, so frames are decoded all along.
        for (int second = 10; second <= 60; second += 10) {
            wait(10);
            const Colour colour = colourAt();
            ASSERT_TRUE(colour == Colour::Red || colour == Colour::Blue) << "minute " << minute << ", " << name(colour);
        }
        run({"press", "lock"});
        run({"press", "lock"});
        run({"unlock"});
        const ProcessUse use = useOf(*shell);
        ASSERT_GT(use.residentKB, 0) << "the shell is gone";
        std::cout << "minute " << minute << ": " << use.residentKB << " kB resident, " << use.files << " files, "
                  << use.threads << " threads" << std::endl;
        if (minute == 1) {
            first = use;
            continue;
        }
        EXPECT_EQ(use.files, first.files) << "minute " << minute;
        EXPECT_EQ(use.threads, first.threads) << "minute " << minute;
        if (minute == minutes) {
            const double growthPerHour = double(use.residentKB - first.residentKB) * 60 / (minutes - 1);
            RecordProperty("resident_kB_growth_per_hour", std::to_string(growthPerHour));
            std::cout << "resident memory growth: " << growthPerHour << " kB an hour" << std::endl;
            // Allocator noise of a few pages, not a leak.
            EXPECT_LE(use.residentKB - first.residentKB, 1024) << "kB more than after the first minute";
        }
    }
    // And the video still plays.
    EXPECT_GE(redToBlue(coloursOver(2.5)), 2);
}

} // namespace
} // namespace nv::test

namespace nv::test {
namespace {

// Light pixels in a band of rows of a PNG (at scale 2): where message text is drawn.
int lightPixels(const std::string& file, int top, int bottom)
{
    cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
    int light = 0;
    const int width = cairo_image_surface_get_width(image);
    for (int y = top; y < bottom; ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(cairo_image_surface_get_data(image)
                                                                  + y * cairo_image_surface_get_stride(image));
        for (int x = 0; x < width; ++x)
            light += ((row[x] >> 8) & 0xff) > 200;
    }
    cairo_surface_destroy(image);
    return light;
}

TEST(RenderBarrage, DrawsTheQueuedMessagesOnTheirTracksAtTheAskedMoments)
{
    TestDevice device;
    const std::string before = (device.root() / "before.png").string();
    const std::string during = (device.root() / "during.png").string();
    const std::string after = (device.root() / "after.png").string();
    auto rendered = device.nivoractl({"render", "barrage", "--tracks", "2", "--say", "0", "第一条", "--say", "0", "第二条",
                                      "--at", "0.9", "--out", before, "--at", "2", "--out", during, "--at", "9", "--out", after});
    ASSERT_EQ(rendered.exitCode, 0) << rendered.errors;
    // The overlay lies 100 points down, 240 high: two tracks of 120 points.
    const int firstTrack[] = {200, 440};
    const int secondTrack[] = {440, 680};
    EXPECT_EQ(lightPixels(before, firstTrack[0], secondTrack[1]), 0) << "nothing before the first tick";
    EXPECT_GT(lightPixels(during, firstTrack[0], firstTrack[1]), 50);
    EXPECT_GT(lightPixels(during, secondTrack[0], secondTrack[1]), 50);
    EXPECT_EQ(lightPixels(after, firstTrack[0], secondTrack[1]), 0) << "both have crossed by then";

    auto refused = device.nivoractl({"render", "barrage", "--say", "1", "x"});
    EXPECT_EQ(refused.exitCode, 2);
    EXPECT_NE(refused.errors.find("render barrage"), std::string::npos) << refused.errors;
}

} // namespace
} // namespace nv::test
