/*
 * Checks the text forms of colours and images that UIToolManager reads and writes. Colours are
 * read from comma-separated numbers and from hexadecimal, and the two forms are compared with each
 * other; malformed text must give a fixed fallback colour. Images are encoded and decoded again,
 * and must come back pixel for pixel or, for bad input, as null.
 */
#include "model/UIToolManager.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueCodecs, ColourTextReadsFourCommaSeparatedNumbers)
{
    struct Case {
        std::optional<std::string> text;
        UIColor colour;
        std::array<double, 4> numbers;
    };
    // The number of fields decides first: anything but four gives opaque black. Within four
    // fields, blanks are trimmed, an empty or non-numeric one reads 0, and nothing is clamped, so
    // 300 becomes 300 / 255.
    const Case cases[] = {
        {"246,219,148,1.0", {246 / 255.0, 219 / 255.0, 148 / 255.0, 1}, {246, 219, 148, 1}},
        {"255,255,255,0", {1, 1, 1, 0}, {255, 255, 255, 0}},
        {" 10, 20 ,30,0.5", {10 / 255.0, 20 / 255.0, 30 / 255.0, 0.5}, {10, 20, 30, 0.5}},
        {"300,0,0,1", {300 / 255.0, 0, 0, 1}, {300, 0, 0, 1}},
        {"53.5,,x,1", {53.5 / 255.0, 0, 0, 1}, {53.5, 0, 0, 1}},
        {"0,0,0", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"1,2,3,4,5", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {"(null)", {0, 0, 0, 1}, {0, 0, 0, 1}},
        {std::nullopt, {0, 0, 0, 1}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        const std::string label = c.text.value_or("<absent>");
        EXPECT_EQ(UIToolManager::getUIColorFromColorStr(c.text), c.colour) << label;
        EXPECT_EQ(UIToolManager::getRGBAFromColorStr(c.text), c.numbers) << label;
    }
    // Parsed in single precision, then widened.
    EXPECT_EQ(UIToolManager::getRGBAFromColorStr("0,0,0,0.3")[3], 0.30000001192092896);
    EXPECT_EQ(UIToolManager::getUIColorFromColorStr("0,0,0,0.3").alpha, 0.30000001192092896);
}

TEST(ValueCodecs, HexadecimalFormBothWays)
{
    const UIColor expected = UIColor::colorWithRed(246 / 255.0, 219 / 255.0, 148 / 255.0, 1);
    struct Case { const char* text; UIColor colour; };
    // Length is counted in characters after trimming. The row with the zero-width space has seven,
    // so its last digit is dropped and the pairs are the space with "F", then "6D" and "B9". Text
    // of the wrong length gives the clear colour, while a bad pair only zeroes its own channel.
    const Case cases[] = {
        {"#f6db94", expected},
        {"F6DB94", expected},
        {"  #F6DB94\r\n", expected},
        {"f6db94x", expected},            // seven characters, no "#": the extra one is ignored
        {"G6DB94", {0, 219 / 255.0, 148 / 255.0, 1}}, // a pair that is not hexadecimal reads 0
        {"#9GDB94", {0, 219 / 255.0, 148 / 255.0, 1}}, // even when it starts with a digit
        {"F6DB9G", {246 / 255.0, 219 / 255.0, 0, 1}},
        {"\u3000#F6DB94\u00A0", expected},        // blanks beyond ASCII are trimmed too
        {"\u2028f6db94\u2029\u0085", expected},    // and so are Unicode line breaks
        {"\u200BF6DB94", {0, 0x6D / 255.0, 0xB9 / 255.0, 1}}, // a zero-width space is no blank
        {"#F6D", UIColor::clearColor()},
        {"F6DB9400", UIColor::clearColor()},
        {"#F6DB9", UIColor::clearColor()}, // six characters with the "#" leaves five digits
        {"", UIColor::clearColor()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UIToolManager::colorWithHex(c.text), c.colour) << '"' << c.text << '"';
    EXPECT_EQ(UIToolManager::colorWithHex("#f6db94"), UIToolManager::getUIColorFromColorStr("246,219,148,1"));

    EXPECT_EQ(UIToolManager::hexadecimalFromUIColor(expected), "F6DB94");
    EXPECT_EQ(UIToolManager::hexadecimalFromUIColor(UIColor::colorWithRed(0.5, 0, 1, 0.2)), "8000FF");
    EXPECT_EQ(UIToolManager::hexadecimalFromUIColor(UIColor::colorWithRed(0.002, 0.998, 0, 1)), "01FE00");
}

TEST(ValueCodecs, ImageTextRoundTripsThePixels)
{
    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 40 * 30; ++i) {
        std::uint8_t a = static_cast<std::uint8_t>(i % 256);
        // Alpha runs through all 256 values, and no colour exceeds it, as premultiplied pixels
        // require. For i = 200 the pixel is alpha 200 with 100, 66 and 40.
        std::uint32_t pixel = (std::uint32_t(a) << 24) | (std::uint32_t(a / 2) << 16) | (std::uint32_t(a / 3) << 8) | (a / 5);
        auto* bytes = reinterpret_cast<std::uint8_t*>(&pixel);
        pixels.insert(pixels.end(), bytes, bytes + 4);
    }
    // The row stride is in bytes: 40 pixels of 4 bytes make 160.
    auto image = UIImage::withPixels(40, 30, 160, pixels);
    ASSERT_TRUE(image);
    auto text = UIToolManager::imageToBase64String(**image);
    ASSERT_TRUE(text);
    const size_t firstBreak = text->find("\r\n");
    EXPECT_EQ(firstBreak, 64u);
    // The second line starts at 66, after 64 characters and the two of the break, so its own break
    // is at 66 + 64 = 130.
    EXPECT_EQ(text->find("\r\n", firstBreak + 2), 130u);

    auto back = UIToolManager::base64ToImage(text);
    ASSERT_TRUE(back);
    ASSERT_EQ(back->width(), 40);
    ASSERT_EQ(back->height(), 30);
    // Exact equality, transparent pixels included, rules out a lossy image format in between.
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            ASSERT_EQ(back->pixelAt(x, y), (*image)->pixelAt(x, y)) << x << "," << y;

    EXPECT_EQ(UIToolManager::base64ToImage(std::nullopt), nullptr);
    EXPECT_EQ(UIToolManager::base64ToImage(""), nullptr);
    EXPECT_EQ(UIToolManager::base64ToImage("(null)"), nullptr);
    EXPECT_EQ(UIToolManager::base64ToImage("aGVsbG8gd29ybGQ="), nullptr) << "bytes that are no image";
    EXPECT_EQ(UIToolManager::base64ToImage(text->substr(0, text->size() / 2)), nullptr) << "half an image";
}

} // namespace
