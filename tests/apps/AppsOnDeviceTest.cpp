// End-to-end: the three app extensions installed into a booted device on the virtual
// clock, as a package installs them, and used through the device's commands: a call's
// videos and a contact's own call board, the Settings app and the messaging app with
// their boards behind them. What the screen shows is probed at known pixels.

#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "tests/sim/DeviceFixture.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <sstream>

namespace fs = std::filesystem;

namespace nv::test {
namespace {

using Pixel = std::array<int, 3>;

// Solid colours of the clips and boards, with the slack of video compression.
bool near(const Pixel& pixel, const Pixel& colour)
{
    // Each channel may be off by up to 40, that limit included: {220, 10, 5} is near red, {210,
    // 10, 5} is not. The four colours below differ from one another by 255 in at least one
    // channel, so no pixel is near two of them.
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - colour[i]) > 40)
            return false;
    return true;
}
constexpr Pixel kRed{255, 0, 0};
constexpr Pixel kBlue{0, 0, 255};
constexpr Pixel kLime{0, 255, 0};
constexpr Pixel kMagenta{255, 0, 255};

// Prints the pixel in a failure message.
std::string text(const Pixel& pixel)
{
    return std::to_string(pixel[0]) + "," + std::to_string(pixel[1]) + "," + std::to_string(pixel[2]);
}

// One device for a suite: booted once, the three extensions installed with their
// filters, videos in its media folder.
class AppsOnDevice : public ::testing::Test {
protected:
    // GoogleTest runs this once for each derived suite, so the call, Settings and messaging suites
    // each get a device of their own, while the tests within a suite share its settings, boards
    // and log. Extensions and videos are copied before the boot, and the unlock needs the booted
    // device.
    static void SetUpTestSuite()
    {
        s_device = std::make_unique<TestDevice>();
        const fs::path extensions = s_device->root() / "Library/Extensions";
        fs::create_directories(extensions);
        for (const char* library : {NIVORA_CALL_LIBRARY, NIVORA_SETTINGS_LIBRARY, NIVORA_CHAT_LIBRARY}) {
            const fs::path so(library);
            // The library and its filter share a stem: "libFoo.so" is installed as "Foo.so" with
            // "Foo.plist" beside it. The filter must lie next to the built library under the same
            // stem, or the copy throws.
            const std::string name = so.stem().string().substr(3); // without "lib"
            fs::copy_file(so, extensions / (name + ".so"));
            fs::copy_file(fs::path(so).replace_extension(".plist"), extensions / (name + ".plist"));
        }
        const fs::path media = s_device->root() / "var/mobile/Media/nivora/video";
        fs::create_directories(media);
        const char* source = std::getenv("NIVORA_SOURCE_DIR");
        // Without the environment variable the tests must be started from the source folder, since
        // the path is then relative to the working directory.
        fs::copy_file(fs::path(source ? source : ".") / "tests/media-fixtures/red-then-blue.mp4", media / "red-then-blue.mp4");
        // A second of lime, made here.
        const std::string lime = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i color=c=lime:size=64x64:rate=30:duration=1 "
                                 "-c:v libx264 -pix_fmt yuv420p '" + (media / "lime.mp4").string() + "'";
        // A missing ffmpeg gives a nonzero status as well, so the suite stops here rather than at
        // a later pixel check.
        ASSERT_EQ(std::system(lime.c_str()), 0);
        auto boot = s_device->nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
        ASSERT_TRUE(s_device->run({"unlock"}));
    }
    static void TearDownTestSuite() { s_device.reset(); }

    static TestDevice& device() { return *s_device; }
    // A failed ASSERT leaves only this helper: the failure is recorded and the calling test goes
    // on with its next line.
    static void run(std::vector<std::string> command) { ASSERT_TRUE(device().run(std::move(command))); }
    static void set(const std::string& key, const std::string& value)
    {
        auto result = device().nivoractl({"settings", "set", key, value});
        ASSERT_EQ(result.exitCode, 0) << result.errors;
    }
    static std::string setting(const std::string& key)
    {
        std::string value = device().nivoractl({"settings", "get", key}).output;
        // Keeps the first line without its newline. Where there is no newline, find gives npos and
        // the whole output is returned.
        return value.substr(0, value.find('\n'));
    }
    static std::string video(const char* clip) { return std::string("file:///var/mobile/Media/nivora/video/") + clip; }

    // Boards written as the panel writes them.
    static void asThePanel(const std::function<void()>& write)
    {
        // The device is selected first so that `write` works on this suite's device. The
        // deliverable stays at panel afterwards; nothing here sets it back.
        device().select();
        NivoraSetDeliverable(NivoraDeliverable::panel);
        write();
    }
    static std::shared_ptr<UIBoardItemModel> videoItem(const char* clip, double x, double y, double w, double h)
    {
        auto item = nivora::newItem(kUIBoardItemKindVideo, x, y, w, h);
        item->videoUrl = video(clip);
        item->haveVolume = "0";
        return item;
    }
    // A board of a magenta background with a video strip down its right edge.
    static std::shared_ptr<UIBoardModel> stripBoard(const char* name)
    {
        // The strip covers x 378 to 390 over the full height of 844. A probe at x 5 therefore sees
        // the magenta background, and one at x 386 sees the video.
        auto board = nivora::newBoard(name, {videoItem("red-then-blue.mp4", 378, 0, 12, 844)});
        board->backgroundColorStr = "255,0,255,1";
        return board;
    }

    static Pixel pixel(int x, int y) { return device().pixel(x, y); }
    // The pixels of one column of the screen, top to bottom.
    static std::vector<Pixel> column(int x)
    {
        // A failed screenshot gives an empty vector, so callers must check the size before they
        // index it. `x` is not checked against the width of the image.
        const std::string file = (device().root() / "column.png").string();
        if (device().nivoractl({"device", "screenshot", file, "--scale", "1"}).exitCode != 0)
            return {};
        cairo_surface_t* image = cairo_image_surface_create_from_png(file.c_str());
        std::vector<Pixel> pixels;
        for (int y = 0; y < cairo_image_surface_get_height(image); ++y) {
            // Rows are stepped by the stride, because cairo may pad a row beyond width times four
            // bytes.
            const unsigned char* row = cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image);
            // Cairo keeps a colour pixel as one 32-bit word in the machine's byte order, so the
            // channels are taken by shifts and not by byte position. The top byte, alpha, is left
            // out.
            const std::uint32_t argb = reinterpret_cast<const std::uint32_t*>(row)[x];
            pixels.push_back({int((argb >> 16) & 0xff), int((argb >> 8) & 0xff), int(argb & 0xff)});
        }
        cairo_surface_destroy(image);
        return pixels;
    }
    static size_t countInLog(const std::string& line)
    {
        // Searches the whole log and not just the current test's part, so an exact count holds
        // only while no earlier test of the suite caused the same line.
        const std::string log = device().systemLog();
        size_t count = 0;
        for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1))
            ++count;
        return count;
    }
    static std::string views(const std::string& process) { return device().nivoractl({"device", "views", process}).output; }

    // One pointer in the base class serves the three suites in turn: each teardown destroys its
    // device before the next suite's setup stores a new one.
    static inline std::unique_ptr<TestDevice> s_device;
};

// ---- The call screen

class CallOnDevice : public AppsOnDevice {};

// A point of the call screen between its texts and its buttons.
constexpr int kCallX = 20, kCallY = 260;

// The two URLs name different clips, so a mix-up of directions would show lime, which matches
// neither red nor blue.
TEST_F(CallOnDevice, AnIncomingCallShowsItsVideoHalfASecondAfterRingingAndKeepsItThroughTheConnection)
{
    set("userdefaults_incommingcall_url", video("red-then-blue.mp4"));
    set("userdefaults_outgoingcall_url", video("lime.mp4"));
    set("NIVORA_NIVORAEXTRAS_CONNENT_CALL_PAUSEVIDEO_ENABLE", "0");
    run({"call", "incoming", "+86 (138) 0013-8000"});
    EXPECT_EQ(setting("phoneNumber"), "8613800138000");
    // Started at 0.5 s: red until 1.0 s, blue after (started at once it would be blue).
    run({"wait", "0.9"});
    // The clip is at 0.9 - 0.5 = 0.4 s here, in its red half; after another 0.3 s it is at 0.7 s,
    // in the blue one.
    Pixel at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kRed)) << text(at);
    run({"wait", "0.3"});
    at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kBlue)) << text(at);

    run({"call", "connect"});
    // This brings the clip's own time to 0.9 + 0.3 + 0.5 - 0.5 = 1.2 s. Red can be seen again only
    // if the clip started over, so this shows both that it loops and that the connection did not
    // stop it.
    run({"wait", "0.5"});
    at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kRed)) << "still playing, looped: " << text(at);
    run({"call", "hangup"});
    // This is the one test of the suite that ends its call with "hangup"; the others use "end".
    // Another hangup before this point would raise the count.
    EXPECT_EQ(countInLog("************（自己）挂断电话"), 1u);
}

TEST_F(CallOnDevice, AnOutgoingCallShowsTheOutgoingVideoWhichThePauseSwitchStopsOnConnection)
{
    set("userdefaults_incommingcall_url", video("lime.mp4"));
    set("userdefaults_outgoingcall_url", video("red-then-blue.mp4"));
    set("NIVORA_NIVORAEXTRAS_CONNENT_CALL_PAUSEVIDEO_ENABLE", "1");
    // The clips are swapped against the test above, so red now proves that the outgoing URL was
    // used.
    run({"call", "outgoing", "10086"});
    run({"wait", "0.9"});
    Pixel at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kRed)) << "the outgoing video, not the incoming one: " << text(at);
    run({"call", "connect"});
    // The connection comes at clip time 0.4 s. Had the video gone on playing, it would now be at
    // 0.8 s and blue, so red means it stands still.
    run({"wait", "0.4"});
    at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kRed)) << "paused in its red half: " << text(at);
    run({"call", "end"});
    set("NIVORA_NIVORAEXTRAS_CONNENT_CALL_PAUSEVIDEO_ENABLE", "0");
}

TEST_F(CallOnDevice, AVideoNeedsAUrlOfSevenCharacters)
{
    // "file:/a" is the file "a" at the top of the device.
    fs::copy_file(device().root() / "var/mobile/Media/nivora/video/lime.mp4", device().root() / "a",
                  fs::copy_options::overwrite_existing);
    // The two URLs have seven and six characters, one on each side of the limit.
    const std::pair<const char*, bool> rows[] = {{"file:/a", true}, {"file:/", false}};
    for (const auto& [url, shown] : rows) {
        SCOPED_TRACE(url);
        set("userdefaults_incommingcall_url", url);
        set("userdefaults_outgoingcall_url", "");
        run({"call", "incoming", "10086"});
        // With the start at 0.5 s this is 0.2 s into the clip, and lime is the same throughout, so
        // the exact moment does not matter.
        run({"wait", "0.7"});
        const Pixel at = pixel(kCallX, kCallY);
        // Compared with `shown` instead of just expected, so the short URL's row checks that no
        // lime appears.
        EXPECT_EQ(near(at, kLime), shown) << text(at);
        run({"call", "end"});
    }
}

TEST_F(CallOnDevice, AContactWithItsOwnBoardSeesThatBoardOnItsCall)
{
    set("userdefaults_incommingcall_url", video("red-then-blue.mp4"));
    asThePanel([] {
        // The board is named by the bare digits of the number, while the call below uses its
        // written form with signs and spaces. The item fills the screen with lime, a colour the
        // incoming video never has, so the probe tells the two apart.
        auto board = nivora::newBoard("8613800138000", {videoItem("lime.mp4", 0, 0, 390, 844)});
        UIToolManager::saveModelForContact(*board, true);
    });
    run({"call", "incoming", "+86 (138) 0013-8000"});
    run({"wait", "0.9"});
    Pixel at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kLime)) << "the contact's board: " << text(at);
    EXPECT_NE(views("InCallService").find("restorationIdentifier=\"call_boardView\""), std::string::npos);
    run({"call", "end"});

    // No board was saved for this number. The same moment of the call now shows the red half of
    // the general video, and the view tree must hold no board left from the first call.
    run({"call", "incoming", "10010"});
    run({"wait", "0.9"});
    at = pixel(kCallX, kCallY);
    EXPECT_TRUE(near(at, kRed)) << "another caller gets the incoming video: " << text(at);
    EXPECT_EQ(views("InCallService").find("call_boardView"), std::string::npos);
    run({"call", "end"});
}

// ---- The Settings app

class SettingsOnDevice : public AppsOnDevice {};

// A point left of every row's content, and one on the board's video strip.
constexpr int kMarginX = 5, kStripX = 386;

TEST_F(SettingsOnDevice, TheBoardShowsBehindTransparentPagesAndStaysStillThroughAPush)
{
    set("NIVORA_CUSTOM_TYPE", "1");
    // The board stays stored on the suite's device after this test.
    asThePanel([] { UIToolManager::applyUIBoardModel(*stripBoard("设置"), UIBoardSlotSettings); });
    run({"open", "com.apple.Preferences"});
    run({"wait", "0.5"});
    // The heights run from the bar at the top to the lower part of the page, all at the left
    // margin where no row has content.
    for (int y : {60, 110, 400, 700}) {
        const Pixel at = pixel(kMarginX, y);
        EXPECT_TRUE(near(at, kMagenta)) << "transparent page and bar at y " << y << ": " << text(at);
    }
    const std::string tree = views("Preferences");
    EXPECT_NE(tree.find("UIViewControllerWrapperView"), std::string::npos);
    EXPECT_NE(tree.find("restorationIdentifier=\"3\""), std::string::npos);

    run({"tap-text", "通用"});
    // A tenth of a second after the tap the push is still moving, so a board that travelled with
    // the pages would show here. The longer wait below lets it finish, and the new page's text
    // proves that the push took place.
    run({"wait", "0.1"});
    EXPECT_TRUE(near(pixel(kMarginX, 400), kMagenta)) << "the board stays while the pages move";
    run({"wait", "1"});
    EXPECT_NE(device().texts().find("关于本机"), std::string::npos);
    EXPECT_TRUE(near(pixel(kMarginX, 400), kMagenta));

    // To the background and back: the strip's video is paused, then plays again.
    run({"press", "home"});
    run({"wait", "1"});
    run({"open", "com.apple.Preferences"});
    std::set<std::string> colours;
    // Five samples 0.25 s apart span a full second, so a running clip is caught in its red half
    // and in its blue one, wherever it resumed. A paused clip would give one colour. Any other
    // colour enters the set as its numbers and so fails the comparison with a readable value.
    for (int i = 0; i < 5; ++i) {
        run({"wait", "0.25"});
        const Pixel at = pixel(kStripX, 400);
        colours.insert(near(at, kRed) ? "red" : near(at, kBlue) ? "blue" : text(at));
    }
    EXPECT_EQ(colours, (std::set<std::string>{"red", "blue"})) << "the video plays again";
    run({"quit", "com.apple.Preferences"});
}

TEST_F(SettingsOnDevice, TheSeparatorSwitchWorksWithTheMasterSwitchOff)
{
    // Separator lines are the grey pixels between the white rows, in a column clear of
    // the rows' texts.
    const auto separatorLines = [] {
        int lines = 0;
        const auto pixels = column(200);
        // The range skips the title area and the bottom of the screen, and starting at 120 also
        // keeps y - 1 valid. The size test makes an empty column count as zero lines.
        for (size_t y = 120; y + 1 < pixels.size() && y < 800; ++y) {
            const Pixel& p = pixels[y];
            const bool grey = p[0] < 232 && p[0] > 150 && std::abs(p[0] - p[2]) < 12;
            const bool whiteAbove = pixels[y - 1][0] > 250 && pixels[y - 1][1] > 250;
            // A pixel counts if it is grey, with red from 151 to 231 and blue close to it, and the
            // one above is nearly white. A line two pixels thick counts once, since its second
            // pixel has grey above it.
            lines += grey && whiteAbove;
        }
        return lines;
    };
    set("NIVORA_CUSTOM_TYPE", "0");
    // Switch "0" keeps the lines and "1" removes them, both with the master switch off.
    const std::pair<const char*, bool> rows[] = {{"0", true}, {"1", false}};
    for (const auto& [separatorSwitch, linesShown] : rows) {
        SCOPED_TRACE(separatorSwitch);
        set("NIVORA_NIVORAEXTRAS_REMOVEPSTABLELINE", separatorSwitch);
        run({"open", "com.apple.Preferences"});
        run({"wait", "0.5"});
        // Only the presence of lines is compared, so the test does not depend on how many rows the
        // page has.
        EXPECT_EQ(separatorLines() > 0, linesShown);
        const Pixel page = pixel(kMarginX, 400);
        // When the suite runs in order, the magenta board of the test above is still stored, so
        // its absence here is the master switch's doing.
        EXPECT_FALSE(near(page, kMagenta)) << "no board without the master switch: " << text(page);
        // The next row changes the switch, so the app is quit and opens afresh with the new value.
        run({"quit", "com.apple.Preferences"});
    }
    set("NIVORA_NIVORAEXTRAS_REMOVEPSTABLELINE", "0");
}

// ---- The messaging app

class ChatOnDevice : public AppsOnDevice {};

TEST_F(ChatOnDevice, TheBoardIsTheWindowsFirstSubviewBehindTheAppsTransparentViews)
{
    asThePanel([] { UIToolManager::applyUIBoardModel(*stripBoard("微信"), UIBoardSlotWeChat); });
    run({"open", "com.tencent.xin"});
    run({"wait", "0.5"});
    std::istringstream tree(views("WeChat"));
    std::string window, first;
    // Skips to the window's own line; the line read after the loop is then its first subview. The
    // stream keeps its position, so the loop further down sees only what follows.
    while (std::getline(tree, window) && window.find("iConsoleWindow") == std::string::npos) {
    }
    std::getline(tree, first);
    ASSERT_NE(window.find("iConsoleWindow"), std::string::npos) << "the app's window";
    EXPECT_NE(first.find("restorationIdentifier=\"4\""), std::string::npos) << first;

    std::map<std::string, std::string> blurs; // height -> alpha
    int searchBarBackgrounds = 0;
    for (std::string line; std::getline(tree, line);) {
        if (line.find("UISearchBarBackground") != std::string::npos) {
            ++searchBarBackgrounds;
            // The spaces around the value make this an exact zero; "alpha=0.5" would not match.
            EXPECT_NE(line.find(" alpha=0 "), std::string::npos) << line;
        }
        if (line.find("VisualEffect") == std::string::npos)
            continue;
        // Cuts the height out of the printed frame. In "{{0, 0}, {390, 88}}" the search finds "},
        // {" before 390, the next ", " leads to 88, and the closing brace ends it. Of the alpha
        // just the first character is kept, and a later view of the same height overwrites an
        // earlier one.
        const size_t size = line.find("}, {");
        const size_t height = line.find(", ", size + 4) + 2;
        blurs[line.substr(height, line.find('}', height) - height)] = line.substr(line.find("alpha=") + 6, 1);
    }
    // A height that was never seen yields an empty string from operator[], which fails these
    // checks too, so they also prove that both blurs exist.
    EXPECT_EQ(blurs["88"], "0");
    EXPECT_EQ(blurs["50"], "1");
    EXPECT_EQ(searchBarBackgrounds, 1);
    EXPECT_TRUE(near(pixel(kMarginX, 60), kMagenta)) << "the navigation bar is transparent";

    // A replaced board changes nothing until the app starts again.
    asThePanel([] {
        auto board = stripBoard("新微信");
        // Lime instead of magenta, so one pixel tells which of the two boards is on screen.
        board->backgroundColorStr = "0,255,0,1";
        UIToolManager::applyUIBoardModel(*board, UIBoardSlotWeChat);
    });
    // Going home and coming back keeps the process running, and with it the old board. The quit
    // further down ends the process, and the next launch shows the new one.
    run({"press", "home"});
    run({"open", "com.tencent.xin"});
    run({"wait", "0.5"});
    EXPECT_TRUE(near(pixel(kMarginX, 60), kMagenta));
    run({"quit", "com.tencent.xin"});
    run({"open", "com.tencent.xin"});
    run({"wait", "0.5"});
    EXPECT_TRUE(near(pixel(kMarginX, 60), kLime)) << "the new board after a restart";
    run({"quit", "com.tencent.xin"});
}

} // namespace
} // namespace nv::test
