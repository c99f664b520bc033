// The wallpaper preview the shell extension keeps for the panel.

#include "tests/shell/ShellExtensionFixture.h"

#include "hosts/springboard/Shell.h"
#include "hosts/springboard/Wallpaper.h"
#include "model/MMSettingKeys.h"
#include "platform/foundation/Base64.h"
#include "platform/graphics/UIImage.h"
#include "platform/foundation/Text.h"


namespace nv::test {
namespace {

constexpr const char* kUntouched = "untouched";

// A picture of one colour; two calls with the same colour give two image objects of
// the same pixels.
std::shared_ptr<const UIImage> picture(std::uint8_t red, int width = 40, int height = 80)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = 30;      // blue
        pixels[i + 1] = 60;  // green
        pixels[i + 2] = red; // red
        pixels[i + 3] = 255;
    }
    return *UIImage::withPixels(width, height, width * 4, std::move(pixels));
}

TEST_F(ShellExtension, TheWallpaperPreviewIsSavedWheneverTheImageDiffersFromTheLastOneKept)
{
    struct Case {
        const char* name;
        std::string sequence; // 'A', 'B': pictures of two colours; 'a': a new object of A's pixels; '-': no image
        int saves;
    };
    const Case cases[] = {
        {"A, B, A", "ABA", 3},
        {"A, A", "AA", 1},
        {"A, then A's pixels again", "Aa", 1},
        {"no image", "-", 0},
        {"A, no image, A", "A-A", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from a third picture, so that the first of the case is new.
        nv::shell::setWallpaper(nv::shell::shell().wallpaperManager, picture(7));
        const auto a = picture(200);
        const auto b = picture(90);
        int saves = 0;
        for (char step : c.sequence) {
            setting(MMSettingKey::homeScreenPreviewImage, kUntouched);
            const std::shared_ptr<const UIImage> image = step == 'A' ? a : step == 'B' ? b : step == 'a' ? picture(200) : nullptr;
            nv::shell::setWallpaper(nv::shell::shell().wallpaperManager, image);
            saves += setting(MMSettingKey::homeScreenPreviewImage) != kUntouched;
        }
        EXPECT_EQ(saves, c.saves);
    }
}

TEST_F(ShellExtension, ThePreviewIsTheImageAsJpegInBase64LinesOf64Characters)
{
    nv::shell::setWallpaper(nv::shell::shell().wallpaperManager, picture(200, 64, 128));
    const std::string text = setting(MMSettingKey::homeScreenPreviewImage);
    const auto lines = nv::text::split(text, '\n');
    ASSERT_GT(lines.size(), 2u);
    for (size_t i = 0; i + 1 < lines.size(); ++i)
        EXPECT_EQ(lines[i], lines[i].substr(0, 64) + "\r") << "line " << i;
    auto bytes = nv::base64::decode(text);
    ASSERT_TRUE(bytes);
    ASSERT_GE(bytes->size(), 3u);
    EXPECT_EQ((*bytes)[0], 0xFF);
    EXPECT_EQ((*bytes)[1], 0xD8); // a JPEG file
    auto decoded = UIImage::imageWithData(*bytes);
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->width(), 64);
    EXPECT_EQ(decoded->height(), 128);
    // Quality 1.0 keeps a flat colour within a step or two.
    const std::uint32_t pixel = decoded->pixelAt(10, 10);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 200, 2);
}

} // namespace
} // namespace nv::test
