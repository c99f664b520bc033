// End-to-end: the panel installed into a booted device on the virtual clock and used
// through a person's commands only: taps, texts on screen, the device's files.

#include "platform/device/PhotoPosters.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/graphics/UIImage.h"
#include "tests/platform/media/TestClips.h"
#include "tests/sim/DeviceFixture.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nv::test::TestDevice;

// Where a person finds things on the 390 x 844 screen: the navigation bar is 88
// points high, the menu's header 120, and every row 44.
constexpr int kRight = 355; // the switches' column
int menuRowCentre(int row) { return 88 + 120 + 44 * row + 22; }
int pageRowCentre(int row) { return 88 + 44 * row + 22; }

class PanelDevice : public ::testing::Test {
public:
    static void SetUpTestSuite()
    {
        s_device = std::make_unique<TestDevice>();
        // The shell extension, installed before the shell starts, shows applied boards
        // behind the lock screen.
        ASSERT_TRUE(s_device->run({"install", SHELL_BUILD_DIR}));
        auto boot = s_device->nivoractl({"device", "boot", "--clock", "virtual"});
        ASSERT_EQ(boot.exitCode, 0) << boot.errors;
        // The call screen's extension, for a contact's own call video.
        const fs::path extensions = s_device->root() / "Library/Extensions";
        fs::create_directories(extensions);
        const fs::path callLibrary(NIVORA_CALL_LIBRARY);
        fs::copy_file(callLibrary, extensions / "nivoracall.so");
        fs::copy_file(fs::path(callLibrary).replace_extension(".plist"), extensions / "nivoracall.plist");
        ASSERT_TRUE(s_device->run({"install", PANEL_BUILD_DIR}));
        ASSERT_TRUE(s_device->run({"unlock"}));
        // What the picker finds: two custom files it lists and one it does not, and
        // one video in the photo library.
        for (const char* name : {"a.MP4", "x.mp4.mov", "c.Mp4"}) {
            const fs::path file = s_device->root() / "var/mobile/Media/nivora/video" / name;
            fs::create_directories(file.parent_path());
            fs::copy_file(nv::test::clipPath("one-second.mp4"), file, fs::copy_options::overwrite_existing);
        }
        ASSERT_TRUE(s_device->run({"photos", "add", nv::test::clipPath("three-seconds.mp4").string()}));
    }
    static void TearDownTestSuite() { s_device.reset(); }

protected:
    TestDevice& device() { return *s_device; }
    void run(std::vector<std::string> command) { ASSERT_TRUE(device().run(command)) << command[0]; }
    void tap(int x, int y)
    {
        run({"tap", std::to_string(x), std::to_string(y)});
        run({"wait", "1"});
    }
    void tapText(const std::string& text)
    {
        run({"tap-text", text});
        run({"wait", "1"});
    }
    bool shows(const std::string& text)
    {
        std::istringstream lines(device().texts());
        std::string line;
        while (std::getline(lines, line))
            if (line == text)
                return true;
        return false;
    }
    std::vector<std::string> shownLines()
    {
        std::istringstream lines(device().texts());
        std::vector<std::string> shown;
        for (std::string line; std::getline(lines, line);)
            shown.push_back(line);
        return shown;
    }
    std::string setting(const std::string& key)
    {
        auto got = device().nivoractl({"settings", "get", key});
        std::string value = got.output;
        while (!value.empty() && value.back() == '\n')
            value.pop_back();
        return value;
    }
    // The Settings app opened anew on the panel.
    void openPanel()
    {
        device().nivoractl({"device", "quit", "com.apple.Preferences"});
        run({"open", "com.apple.Preferences"});
        tapText("Nivora");
    }
    // The same, past the release notes if this is the first opening.
    void openMenu()
    {
        openPanel();
        if (shows("我知道了"))
            tapText("我知道了");
    }
    void back(const std::string& title) { tapText(title); }

    static std::unique_ptr<TestDevice> s_device;
};

std::unique_ptr<TestDevice> PanelDevice::s_device;

TEST_F(PanelDevice, ReleaseNotesOnTheFirstOpeningOnlyThenTheMenuInOrder)
{
    openPanel();
    EXPECT_TRUE(shows("当前版本1.4.3"));
    tapText("我知道了");
    EXPECT_FALSE(shows("当前版本1.4.3"));
    EXPECT_EQ(setting("1.4.3"), "1");
    openPanel();
    EXPECT_FALSE(shows("我知道了"));

    // The rows a person sees, found by title, in their relative order.
    const std::vector<std::string> rows{"启用", "不显示相册视频", "抖音一键设置桌面视频", "设置桌面视频", "设置锁屏视频",
                                        "设置控制中心视频", "设置通话视频", "设置联系人通话视频",
                                        "设置'设置'视频(需要重启'设置'APP)", "设置'微信'视频(需要重启'微信'APP)",
                                        "高级功能", "附加功能", "清除设置", "加入QQ交流群"};
    const auto lines = shownLines();
    auto at = lines.begin();
    for (const auto& row : rows) {
        at = std::find(at, lines.end(), row);
        ASSERT_NE(at, lines.end()) << row << " missing or out of order";
    }
}

TEST_F(PanelDevice, TheMasterSwitchAndTheExtrasAreStoredAndShownAfresh)
{
    openMenu();
    tap(kRight, menuRowCentre(0));
    EXPECT_EQ(setting("NIVORA_CUSTOM_TYPE"), "1");
    tapText("附加功能");
    EXPECT_TRUE(shows("双击桌面空白处锁屏(需注销)"));
    tap(kRight, pageRowCentre(4)); // 启用充电动画
    tap(kRight, pageRowCentre(8)); // 屏蔽快捷指令通知
    tap(kRight, pageRowCentre(8));
    tapText("隐藏桌面APP名字(需注销)"); // the label toggles nothing
    EXPECT_EQ(setting("NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE"), "1");
    EXPECT_EQ(setting("NIVORA_NIVORAEXTRAS_CLOSESHORTCUTSBANNER"), "0");
    EXPECT_EQ(setting("NIVORA_NIVORAEXTRAS_HIDEAPPNAME"), "");
    back("Nivora");
    // Shown afresh: a second visit shows the charging switch on (its knob at the
    // right, the track green).
    tapText("附加功能");
    const auto on = device().pixel(kRight - 15, pageRowCentre(4));
    const auto off = device().pixel(kRight - 15, pageRowCentre(5));
    EXPECT_GT(on[1], on[0] + 60) << "green track";
    EXPECT_NE(on, off);
    back("Nivora");
    tap(kRight, menuRowCentre(0));
    EXPECT_EQ(setting("NIVORA_CUSTOM_TYPE"), "0");
}

TEST_F(PanelDevice, TheCustomFolderAloneUnderNotShowingTheAlbum)
{
    openMenu();
    tap(kRight, menuRowCentre(1));
    EXPECT_TRUE(shows("注意"));
    tapText("知道了");
    EXPECT_EQ(setting("NIVORA_NOTSHOW_ALBUM"), "1");
    tapText("设置桌面视频");
    run({"wait", "2"});
    EXPECT_TRUE(shows("x.mp4.mov"));
    EXPECT_TRUE(shows("a.MP4"));
    EXPECT_FALSE(shows("c.Mp4"));
    back("Nivora");
    tap(kRight, menuRowCentre(1));
    EXPECT_EQ(setting("NIVORA_NOTSHOW_ALBUM"), "0");
}

TEST_F(PanelDevice, AHomeVideoFromTheLibraryThenTheTemplateListAndTheClearDialog)
{
    openMenu();
    tapText("设置桌面视频");
    run({"wait", "2"});
    // The photo library kept the video's first picture as its poster in the device
    // folder, for the picker's next opening.
    size_t posters = 0;
    std::error_code missing;
    for (const auto& entry : fs::recursive_directory_iterator(
             device().root() / std::string(nv::device::kPhotoPosterFolder).substr(1), missing))
        posters += entry.path().extension() == ".jpg";
    EXPECT_EQ(posters, 1u);
    // The library's video is the last grid cell, after the custom files (x.mp4.mov,
    // a.MP4): alone in the second row, in its middle.
    tap(195, 88 + 10 + 390 + 10 + 195);
    run({"wait", "1"});
    EXPECT_TRUE(shows("是否开启声音"));
    tapText("关闭");
    const std::string home = device().nivoractl({"slots", "show", "home"}).output;
    EXPECT_NE(home.find("桌面视频模型:1"), std::string::npos) << home;
    EXPECT_NE(home.find("<key>haveVolume</key>"), std::string::npos);
    EXPECT_NE(home.find("file:///var/mobile/Media/DCIM/"), std::string::npos) << home;
    EXPECT_EQ(setting("NIVORA_HOMESCREEN_MODEL_NEEDREFRESH"), "1");

    // The template list holds the new board; a swipe deletes it; the empty state is back.
    tapText("高级功能");
    EXPECT_TRUE(shows("桌面视频模型:1"));
    run({"drag", "350", std::to_string(pageRowCentre(0)), "100", std::to_string(pageRowCentre(0)), "0.3"});
    run({"wait", "1"});
    tapText("删除");
    EXPECT_FALSE(shows("桌面视频模型:1"));
    EXPECT_TRUE(shows("您还没有创建任何模型\n点击开始创建！") || shows("您还没有创建任何模型\\n点击开始创建！"));
    back("Nivora");

    // "清除桌面" empties the home slot and raises its flag.
    device().nivoractl({"settings", "set", "NIVORA_HOMESCREEN_MODEL_NEEDREFRESH", "0"});
    tapText("清除设置");
    tapText("清除桌面");
    EXPECT_NE(device().nivoractl({"slots", "show", "home"}).output.find("<key>uuid</key>"), std::string::npos);
    EXPECT_EQ(device().nivoractl({"slots", "show", "home"}).output.find("桌面视频模型"), std::string::npos);
    EXPECT_EQ(setting("NIVORA_HOMESCREEN_MODEL_NEEDREFRESH"), "1");

    // "清除所有" raises all six flags.
    for (const char* key : {"NIVORA_HOMESCREEN_MODEL_NEEDREFRESH", "NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH",
                            "NIVORA_CCSCREEN_MODEL_NEEDREFRESH", "NIVORA_PSSCREEN_MODEL_NEEDREFRESH",
                            "NIVORA_WXSCREEN_MODEL_NEEDREFRESH", "NIVORA_CALLSCREEN_MODEL_NEEDREFRESH"})
        device().nivoractl({"settings", "set", key, "0"});
    tapText("清除设置");
    tapText("清除所有");
    for (const char* key : {"NIVORA_HOMESCREEN_MODEL_NEEDREFRESH", "NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH",
                            "NIVORA_CCSCREEN_MODEL_NEEDREFRESH", "NIVORA_PSSCREEN_MODEL_NEEDREFRESH",
                            "NIVORA_WXSCREEN_MODEL_NEEDREFRESH", "NIVORA_CALLSCREEN_MODEL_NEEDREFRESH"})
        EXPECT_EQ(setting(key), "1") << key;
}

TEST_F(PanelDevice, TheCallVideoAsksTwoQuestionsAndStoresBothDirections)
{
    openMenu();
    tapText("设置通话视频");
    run({"wait", "2"});
    tap(100, 88 + 10 + 195); // the first custom file, x.mp4.mov
    run({"wait", "1"});
    tapText("开启");
    EXPECT_TRUE(shows("通话视频"));
    tapText("同时设置");
    const std::string url = "file:///var/mobile/Media/nivora/video/x.mp4.mov";
    EXPECT_EQ(setting("userdefaults_incommingcall_url"), url);
    EXPECT_EQ(setting("userdefaults_outgoingcall_url"), url);
    EXPECT_EQ(setting("userdefaults_incommingcall_volume"), "1");
    EXPECT_EQ(setting("userdefaults_outgoingcall_volume"), "1");
}

TEST_F(PanelDevice, AContactsCallVideoSetFromTheContactScreenShowsOnThatContactsCall)
{
    // A red clip of its own in the custom folder, taken out again at the end so the
    // other pickers' grids stay as they are.
    const char* source = std::getenv("NIVORA_SOURCE_DIR");
    const fs::path clip = device().root() / "var/mobile/Media/nivora/video/red.mp4";
    fs::copy_file(fs::path(source ? source : ".") / "tests/media-fixtures/red-then-blue.mp4", clip,
                  fs::copy_options::overwrite_existing);
    run({"contacts", "add", "Lei Han", "+86 (139) 0000-1111"});
    run({"contacts", "add", "Mei Li", "10086"});

    openMenu();
    tapText("设置联系人通话视频");
    EXPECT_TRUE(shows("HanLei"));
    EXPECT_TRUE(shows("LiMei"));
    tapText("HanLei"); // both directions
    run({"wait", "2"});
    tapText("red.mp4");
    EXPECT_TRUE(shows("是否开启声音"));
    tapText("关闭");
    EXPECT_FALSE(shows("设置中...")) << "written and listed again";
    // Kept in the test's folder for a person to look at.
    run({"screenshot", (fs::current_path() / "panel-e2e-contact-screen.png").string()});
    std::ifstream stored(device().root() / "var/mobile/Library/Preferences/callmodels.plist");
    const std::string boards((std::istreambuf_iterator<char>(stored)), std::istreambuf_iterator<char>());
    EXPECT_NE(boards.find("<string>8613900001111</string>"), std::string::npos) << boards;
    EXPECT_EQ(boards.find("10086"), std::string::npos) << "the other contact has no board";
    back("Nivora");
    device().nivoractl({"device", "quit", "com.apple.Preferences"});

    // The contact calls: the screen shows the red clip; another caller gets nothing.
    run({"call", "incoming", "+86 (139) 0000-1111"});
    run({"wait", "0.9"});
    const auto during = device().pixel(20, 260);
    EXPECT_GT(during[0], 200) << "red: " << during[0] << "," << during[1] << "," << during[2];
    EXPECT_LT(during[1], 60);
    EXPECT_LT(during[2], 60);
    const fs::path screenshot = fs::current_path() / "panel-e2e-contact-call.png";
    run({"screenshot", screenshot.string()});
    EXPECT_TRUE(fs::exists(screenshot));
    run({"call", "end"});
    run({"wait", "1"});
    run({"call", "incoming", "10086"});
    run({"wait", "0.9"});
    const auto other = device().pixel(20, 260);
    EXPECT_FALSE(other[0] > 200 && other[1] < 60 && other[2] < 60) << "another caller sees no red clip";
    run({"call", "end"});
    run({"wait", "1"});
    fs::remove(clip);
}

TEST_F(PanelDevice, RestartRestartsOnlyThisDevicesShell)
{
    openMenu();
    const auto shell = device().recordedPid("SpringBoard");
    const auto settingsApp = device().recordedPid("Preferences");
    ASSERT_TRUE(shell && settingsApp);
    tapText("注销");
    tapText("取消");
    EXPECT_EQ(device().recordedPid("SpringBoard"), shell);
    tapText("注销");
    // The shell dies under the tap: the tap's own wait may find it gone.
    device().nivoractl({"device", "tap-text", "确定"});
    // The device starts the shell again after a short back-off.
    std::optional<pid_t> restarted;
    for (int attempt = 0; attempt < 50 && (!restarted || restarted == shell); ++attempt) {
        device().nivoractl({"device", "wait", "0.2"});
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        restarted = device().recordedPid("SpringBoard");
    }
    ASSERT_TRUE(restarted);
    EXPECT_NE(restarted, shell);
    EXPECT_TRUE(nv::test::processRuns(*restarted));
    EXPECT_EQ(device().recordedPid("Preferences"), settingsApp);
}

// A board of the library or of a slot, as the tool prints it.
nv::plist::Value storedBoard(const std::string& printed)
{
    auto parsed = nv::plist::parse(std::span(reinterpret_cast<const std::uint8_t*>(printed.data()), printed.size()));
    return parsed ? std::move(parsed.value()) : nv::plist::Value(nv::plist::Dictionary{});
}
std::string field(const nv::plist::Value& dictionary, const char* key)
{
    const auto* d = dictionary.dictionary();
    const auto* value = d ? d->find(key) : nullptr;
    return value && value->string() ? *value->string() : "(absent)";
}
bool closeTo(const std::array<int, 3>& pixel, const std::array<int, 3>& expected)
{
    for (int i = 0; i < 3; ++i)
        if (std::abs(pixel[i] - expected[i]) > 8)
            return false;
    return true;
}
// A picture of one colour as a PNG file, for the photo library.
void writeSolidPicture(const fs::path& file, const std::array<int, 3>& colour)
{
    constexpr int kWidth = 60, kHeight = 40;
    std::vector<std::uint8_t> pixels(size_t(kWidth) * kHeight * 4);
    const std::uint32_t argb = 0xFF000000u | std::uint32_t(colour[0]) << 16 | std::uint32_t(colour[1]) << 8
                               | std::uint32_t(colour[2]);
    for (size_t at = 0; at < pixels.size(); at += 4)
        std::memcpy(&pixels[at], &argb, 4);
    auto picture = UIImage::withPixels(kWidth, kHeight, kWidth * 4, std::move(pixels));
    ASSERT_TRUE(picture);
    auto png = UIImagePNGRepresentation(**picture);
    ASSERT_TRUE(png);
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(png->data()), std::streamsize(png->size()));
}

TEST_F(PanelDevice, ATemplateMadeInTheEditorShowsOnTheLockScreen)
{
    run({"unlock"}); // a restarted shell starts locked
    openMenu();
    if (setting("NIVORA_CUSTOM_TYPE") != "1")
        tap(kRight, menuRowCentre(0)); // 启用
    tapText("高级功能");
    // "退出" after naming a board adds nothing.
    tapText("创建");
    tap(195, 412); // the name prompt's field
    run({"type", "草稿"});
    tapText("确定");
    EXPECT_TRUE(shows("当前设备:宽：390.0,高：844.0"));
    tapText("退出");
    EXPECT_TRUE(shows("自建模版"));
    EXPECT_FALSE(shows("草稿"));

    tapText("创建");
    tap(195, 412);
    run({"type", "周末"});
    tapText("确定");
    EXPECT_TRUE(shows("周末"));
    // The canvas is 220 points wide at (10, 98); a new item shows at its top left. Each
    // is dragged away before the next comes: the text 44 canvas points right and 110
    // down, the picture 10 right and 250 down; the video stays.
    tapText("十");
    tapText("文字");
    run({"drag", "94", "154", "138", "264", "0.5"});
    run({"wait", "1"});
    tapText("十");
    tapText("图片");
    run({"drag", "94", "154", "104", "404", "0.5"});
    run({"wait", "1"});
    tapText("十");
    tapText("视频");

    // In the panel beside the canvas: the text's size typed into its prompt and its
    // red slider dragged to the end in the colour chooser, a green photo from the
    // library in the picture, the first custom file in the video item.
    tap(138, 264); // the text, where it was dragged
    tapText("字体大小");
    tap(195, 412); // the prompt's field
    run({"type", "28"});
    tapText("确定");
    tapText("文字颜色");
    EXPECT_TRUE(shows("红:53.0"));
    run({"drag", "166", "654", "380", "654", "0.5"}); // from the thumb at 53 of 255
    run({"wait", "1"});
    EXPECT_TRUE(shows("红:255.0"));
    tap(360, 604); // the chooser's own "保存" (the bar's is the editor's)
    EXPECT_FALSE(shows("红:255.0")) << "the chooser closed";
    const std::array<int, 3> green{40, 170, 90};
    const fs::path photo = device().root() / "green-photo.png";
    writeSolidPicture(photo, green);
    run({"photos", "add", photo.string()});
    tap(104, 404); // the picture
    tapText("图片"); // its panel's row, found before the list's row of the same name
    EXPECT_TRUE(shows("照片"));
    tap(195, 136); // the library's only picture, alone in the grid's first row
    run({"wait", "1"});
    tap(50, 140); // the video item, at the canvas's top left
    tapText("视频");
    run({"wait", "1"});
    tap(100, 88 + 10 + 195); // the first custom file, x.mp4.mov
    run({"wait", "1"});

    tapText("保存");
    EXPECT_TRUE(shows("选择您想要的操作"));
    tapText("应用到锁定屏幕");
    EXPECT_TRUE(shows("自建模版"));
    EXPECT_TRUE(shows("周末"));
    EXPECT_EQ(setting("NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH"), "1");

    // The lock slot's board, item by item: positions in screen points with one
    // decimal (a canvas point is 390 / 220 of them), the defaults of new items.
    const auto board = storedBoard(device().nivoractl({"slots", "show", "lock"}).output);
    EXPECT_EQ(field(board, "name"), "周末");
    EXPECT_EQ(field(board, "alpha"), "1.0");
    EXPECT_EQ(field(board, "backgroundColorStr"), "242,242,242,0.0");
    const auto* items = board.dictionary() && board.dictionary()->find("items") ? board.dictionary()->find("items")->array() : nullptr;
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 3u);
    const std::regex oneDecimal(R"(-?\d+\.\d)");
    struct Expected {
        const char* name;
        const char* colour;
        double x, y; // where the drag was meant to leave it; the finger's last step may fall short
    } expected[] = {
        {"文字", "246,219,148,1.0", 44 * 390.0 / 220, 110 * 390.0 / 220},
        {"图片", "38,168,234,1.0", 10 * 390.0 / 220, 250 * 390.0 / 220},
    };
    for (size_t i = 0; i < 2; ++i) {
        const auto& item = (*items)[i];
        EXPECT_EQ(field(item, "name"), expected[i].name);
        EXPECT_EQ(field(item, "backgroundColorStr"), expected[i].colour);
        const std::string x = field(item, "x"), y = field(item, "y");
        EXPECT_TRUE(std::regex_match(x, oneDecimal)) << x;
        EXPECT_TRUE(std::regex_match(y, oneDecimal)) << y;
        EXPECT_NEAR(std::stod(x), expected[i].x, expected[i].x * 0.05 + 1) << expected[i].name;
        EXPECT_NEAR(std::stod(y), expected[i].y, expected[i].y * 0.05 + 1) << expected[i].name;
        EXPECT_EQ(field(item, "w"), "300");
        EXPECT_EQ(field(item, "h"), "200");
    }
    EXPECT_EQ(field((*items)[0], "text"), "点击元素，可在右侧设置相关参数");
    EXPECT_EQ(field((*items)[0], "fontSize"), "28");
    EXPECT_EQ(field((*items)[0], "textColorStr"), "255.0,53.0,53.0,1.0");
    EXPECT_EQ(field((*items)[2], "name"), "视频");
    EXPECT_EQ(field((*items)[2], "x"), "0");
    EXPECT_EQ(field((*items)[2], "backgroundColorStr"), "244,162,182,1.0");
    EXPECT_EQ(field((*items)[2], "videoUrl"), "file:///var/mobile/Media/nivora/video/x.mp4.mov");

    // The picture: a JPEG in Base64 lines of 64 characters, the last one at most 64,
    // that decodes to the green photo.
    const std::string base64 = field((*items)[1], "imageBase64Str");
    std::vector<std::string> lines;
    for (size_t from = 0;;) {
        const size_t end = base64.find("\r\n", from);
        lines.push_back(base64.substr(from, end - from));
        if (end == std::string::npos)
            break;
        from = end + 2;
    }
    ASSERT_GT(lines.size(), 1u) << base64.substr(0, 100);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i].size(), 64u) << "line " << i;
    EXPECT_TRUE(!lines.back().empty() && lines.back().size() <= 64) << lines.back();
    const auto jpeg = nv::base64::decode(base64);
    ASSERT_TRUE(jpeg);
    ASSERT_GE(jpeg->size(), 2u);
    EXPECT_EQ((*jpeg)[0], 0xFF);
    EXPECT_EQ((*jpeg)[1], 0xD8) << "a JPEG";
    const auto picture = UIImage::imageWithData(*jpeg);
    ASSERT_TRUE(picture);
    const std::uint32_t middle = picture->pixelAt(picture->width() / 2, picture->height() / 2);
    EXPECT_TRUE(closeTo({int((middle >> 16) & 0xFF), int((middle >> 8) & 0xFF), int(middle & 0xFF)}, green));

    // Locked and woken: the lock screen shows the three items over the wallpaper.
    run({"press", "lock"});
    run({"wait", "1"});
    run({"press", "lock"});
    run({"wait", "2"});
    EXPECT_TRUE(shows("向上轻扫以解锁"));
    EXPECT_TRUE(closeTo(device().pixel(330, 340), {246, 219, 148})) << "the text";
    EXPECT_TRUE(closeTo(device().pixel(150, 560), green)) << "the photo in the picture";
    EXPECT_FALSE(closeTo(device().pixel(40, 90), {244, 162, 182})) << "the video over the item's colour";

    // Listed, opened in the editor, then deleted by a swipe.
    run({"unlock"});
    openMenu();
    tapText("高级功能");
    tapText("周末");
    EXPECT_TRUE(shows("当前设备:宽：390.0,高：844.0"));
    tapText("退出");
    // The only board left in the library: the first row.
    run({"drag", "350", std::to_string(pageRowCentre(0)), "100", std::to_string(pageRowCentre(0)), "0.3"});
    run({"wait", "1"});
    tapText("删除");
    EXPECT_FALSE(shows("周末"));
    EXPECT_EQ(device().nivoractl({"boards", "list"}).output.find("周末"), std::string::npos);
}

// An iPad: its own device, booted with the iPad's profile (an 820 x 1180 screen).
TEST(PanelOnAnIpad, TheMasterSwitchIsRefusedWithANotice)
{
    TestDevice device;
    ASSERT_TRUE(device.run({"install", PANEL_BUILD_DIR}));
    auto boot = device.nivoractl({"device", "boot", "--clock", "virtual", "--profile", "ipad"});
    ASSERT_EQ(boot.exitCode, 0) << boot.errors;
    ASSERT_TRUE(device.run({"unlock"}));
    ASSERT_TRUE(device.run({"open", "com.apple.Preferences"}));
    ASSERT_TRUE(device.run({"tap-text", "Nivora"}));
    ASSERT_TRUE(device.run({"wait", "1"}));
    ASSERT_TRUE(device.run({"tap-text", "我知道了"}));
    ASSERT_TRUE(device.run({"wait", "1"}));
    // The switch of "启用", at the right end of the menu's first row.
    ASSERT_TRUE(device.run({"tap", "785", "230"}));
    ASSERT_TRUE(device.run({"wait", "1"}));
    EXPECT_NE(device.texts().find("暂不支持IPad"), std::string::npos) << device.texts();
    EXPECT_EQ(device.nivoractl({"settings", "get", "NIVORA_CUSTOM_TYPE"}).output, "0\n");
}

} // namespace
