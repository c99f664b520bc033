/*
 * Tests decoding and encoding of PNG and JPEG through UIImage. The source files are made by libpng
 * and TurboJPEG directly, and decoded PNG pixels are compared with Cairo's reader, so an error
 * shared by the encoder and decoder under test cannot hide. Helpers build the pixels and the
 * files; the tests decode them, and some encode the result and decode it again. PNG pixels are
 * compared exactly, JPEG ones within a tolerance because the format loses detail. The last test
 * checks the alpha conversion on its own, for every valid pair of alpha and colour.
 */
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/UIImage.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <png.h>
#include <turbojpeg.h>

#include <cstdlib>
#include <cstring>

namespace {

// A straight-alpha RGBA PNG written by libpng itself, so the decoder is checked
// against files it did not make.
nv::Bytes straightRgbaPng(int width, int height, const std::vector<std::uint8_t>& rgba)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    // Called first without a buffer to learn how much to allocate, then again to write. The second
    // call sets the size to the bytes really written, which gives the final length.
    EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), width * 4, nullptr));
    nv::Bytes bytes(size);
    EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), width * 4, nullptr));
    bytes.resize(size);
    return bytes;
}

// Alpha climbs from 0 at the first pixel to 255 at the last, so transparent, partly transparent
// and opaque pixels all occur. At least two pixels are needed, or the divisor is 0. The colour
// bytes wrap at 256: in a 7 x 5 picture the last red is 6 * 37 + 4 * 11 = 266, stored as 10.
std::vector<std::uint8_t> gradientRgba(int width, int height)
{
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            rgba.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
            rgba.push_back(static_cast<std::uint8_t>(255 - x * 23));
            rgba.push_back(static_cast<std::uint8_t>(y * 53));
            rgba.push_back(static_cast<std::uint8_t>((x + y * width) * 255 / (width * height - 1)));
        }
    return rgba;
}

struct PngStream {
    const nv::Bytes* bytes;
    size_t offset = 0;
    // Gives Cairo exactly the length it asks for or an error, never a shorter read. The bytes are
    // only pointed to and must outlive the reading.
    static cairo_status_t read(void* closure, unsigned char* data, unsigned int length)
    {
        auto* self = static_cast<PngStream*>(closure);
        if (self->offset + length > self->bytes->size())
            return CAIRO_STATUS_READ_ERROR;
        std::memcpy(data, self->bytes->data() + self->offset, length);
        self->offset += length;
        return CAIRO_STATUS_SUCCESS;
    }
};

// Cairo's own PNG reader gives premultiplied native ARGB32: the layout UIImage promises.
void expectSamePixelsAsCairo(const UIImage& image, const nv::Bytes& png)
{
    PngStream stream{&png};
    cairo_surface_t* surface = cairo_image_surface_create_from_png_stream(&PngStream::read, &stream);
    ASSERT_EQ(cairo_surface_status(surface), CAIRO_STATUS_SUCCESS);
    ASSERT_EQ(cairo_image_surface_get_width(surface), image.width());
    ASSERT_EQ(cairo_image_surface_get_height(surface), image.height());
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint32_t expected;
            std::memcpy(&expected, data + y * stride + x * 4, 4);
            ASSERT_EQ(image.pixelAt(x, y), expected) << "pixel " << x << "," << y;
        }
    cairo_surface_destroy(surface);
}

TEST(ImageCodecs, PngDecodesToPremultipliedNativeArgbLikeCairo)
{
    const auto png = straightRgbaPng(7, 5, gradientRgba(7, 5));
    auto image = UIImage::imageWithData(png);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 7);
    EXPECT_EQ(image->height(), 5);
    EXPECT_EQ(image->stride(), 28);
    EXPECT_EQ(image->scale(), 1);
    expectSamePixelsAsCairo(*image, png);
}

TEST(ImageCodecs, PngRoundTripKeepsEveryPixelAndCairoReadsOurFile)
{
    auto image = UIImage::imageWithData(straightRgbaPng(9, 4, gradientRgba(9, 4)));
    ASSERT_TRUE(image);
    auto encoded = UIImagePNGRepresentation(*image);
    ASSERT_TRUE(encoded) << encoded.error().message;
    auto again = UIImage::imageWithData(*encoded);
    ASSERT_TRUE(again);
    ASSERT_EQ(again->width(), 9);
    // Compared with the decoded image, not with the source colours: premultiplying has already
    // rounded those, and at alpha 0 it has dropped them altogether.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 9; ++x)
            ASSERT_EQ(again->pixelAt(x, y), image->pixelAt(x, y)) << x << "," << y;
    expectSamePixelsAsCairo(*image, *encoded);
}

TEST(ImageCodecs, EncodersSkipRowPaddingAndRefuseTheEmptyImage)
{
    // A 2 x 2 opaque image with 4 bytes of padding after each row.
    const std::uint32_t red = 0xffff0000, green = 0xff00ff00, pad = 0x12345678;
    // Rows are 3 words apart for 2 pixels, so an encoder that ignored the stride would put the pad
    // word at (0, 1), where green is expected.
    std::vector<std::uint32_t> words = {red, green, pad, green, red, pad};
    std::vector<std::uint8_t> bytes(words.size() * 4);
    std::memcpy(bytes.data(), words.data(), bytes.size());
    auto image = UIImage::withPixels(2, 2, 12, bytes);
    ASSERT_TRUE(image);
    auto png = UIImagePNGRepresentation(**image);
    ASSERT_TRUE(png);
    auto back = UIImage::imageWithData(*png);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->pixelAt(0, 0), red);
    EXPECT_EQ(back->pixelAt(1, 0), green);
    EXPECT_EQ(back->pixelAt(0, 1), green);
    EXPECT_EQ(back->pixelAt(1, 1), red);

    EXPECT_FALSE(UIImagePNGRepresentation(*UIImage::empty()));
    EXPECT_FALSE(UIImageJPEGRepresentation(*UIImage::empty(), 1));
    // A row needs 2 * 4 = 8 bytes, more than a stride of 4. In the next check 3 rows of 12 need 36
    // bytes and only 24 are there.
    EXPECT_FALSE(UIImage::withPixels(2, 2, 4, bytes)) << "stride shorter than a row";
    EXPECT_FALSE(UIImage::withPixels(2, 3, 12, bytes)) << "buffer shorter than the rows";
}

// Straight RGB through TurboJPEG directly: left half red, right half blue.
nv::Bytes redBlueJpeg(int width, int height)
{
    std::vector<std::uint8_t> rgb;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            bool left = x < width / 2;
            rgb.insert(rgb.end(), {static_cast<std::uint8_t>(left ? 255 : 0), 0, static_cast<std::uint8_t>(left ? 0 : 255)});
        }
    tjhandle handle = tjInitCompress();
    unsigned char* out = nullptr;
    unsigned long size = 0;
    // Full chroma resolution keeps red and blue from mixing at the border, which colour
    // subsampling could allow. At width 32 the border at 16 also falls between two 8 x 8 blocks.
    EXPECT_EQ(tjCompress2(handle, rgb.data(), width, width * 3, height, TJPF_RGB, &out, &size, TJSAMP_444, 95, 0), 0);
    // TurboJPEG allocates the output itself, so it is copied before being released with tjFree.
    nv::Bytes bytes(out, out + size);
    tjFree(out);
    tjDestroy(handle);
    return bytes;
}

::testing::AssertionResult channelsNear(std::uint32_t actual, std::uint32_t expected, int tolerance)
{
    for (int shift = 0; shift < 32; shift += 8) {
        int a = (actual >> shift) & 0xff, e = (expected >> shift) & 0xff;
        if (std::abs(a - e) > tolerance)
            return ::testing::AssertionFailure() << std::hex << actual << " is not near " << expected;
    }
    return ::testing::AssertionSuccess();
}

TEST(ImageCodecs, JpegDecodesOpaqueNativeArgb)
{
    auto image = UIImage::imageWithData(redBlueJpeg(32, 16));
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width(), 32);
    EXPECT_EQ(image->height(), 16);
    EXPECT_TRUE(channelsNear(image->pixelAt(4, 8), 0xffff0000, 3));
    EXPECT_TRUE(channelsNear(image->pixelAt(28, 8), 0xff0000ff, 3));
}

TEST(ImageCodecs, ReducedDecodesDivideEachSideRoundingUpAndKeepTheColours)
{
    // A 33 x 17 picture, red on the left and blue on the right, as JPEG and as PNG.
    std::vector<std::uint8_t> rgba(33 * 17 * 4);
    for (int y = 0; y < 17; ++y)
        for (int x = 0; x < 33; ++x) {
            std::uint8_t* pixel = &rgba[(static_cast<size_t>(y) * 33 + x) * 4];
            pixel[0] = x < 16 ? 255 : 0;
            pixel[2] = x < 16 ? 0 : 255;
            pixel[3] = 255;
        }
    const nv::Bytes png = straightRgbaPng(33, 17, rgba);
    // The JPEG of 32 x 16 divides evenly at the divisors used, so rounding up is tested by the PNG
    // alone: 33 / 8 gives 5 and 17 / 8 gives 3.
    const nv::Bytes jpeg = redBlueJpeg(32, 16);
    struct Case {
        const nv::Bytes* data;
        int divisor;
        int width, height;
    };
    for (const Case& c : {Case{&jpeg, 1, 32, 16}, Case{&jpeg, 4, 8, 4}, Case{&jpeg, 8, 4, 2}, Case{&png, 1, 33, 17},
             Case{&png, 2, 17, 9}, Case{&png, 4, 9, 5}, Case{&png, 8, 5, 3}}) {
        SCOPED_TRACE(std::string(c.data == &png ? "png" : "jpeg") + " / " + std::to_string(c.divisor));
        auto image = UIImage::reducedImageWithData(*c.data, c.divisor);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->width(), c.width);
        EXPECT_EQ(image->height(), c.height);
        EXPECT_TRUE(channelsNear(image->pixelAt(0, 0), 0xffff0000, 4));
        // At divisor 8, blocks counted from the top left leave only the source pixel (32, 16) for
        // the last one, and its colour must not be diluted by anything beyond the edge.
        EXPECT_TRUE(channelsNear(image->pixelAt(c.width - 1, c.height - 1), 0xff0000ff, 4));
    }
    for (int divisor : {0, 3, 16})
        EXPECT_FALSE(UIImage::reducedImageWithData(jpeg, divisor)) << divisor;
}

TEST(ImageCodecs, JpegQualityTradesSizeForFidelity)
{
    // Noise compresses badly, so the quality factor shows in the size.
    std::vector<std::uint8_t> pixels(64 * 64 * 4);
    std::uint32_t seed = 12345;
    for (size_t i = 0; i < pixels.size(); ++i) {
        // The fixed seed makes the same noise on every run, and unsigned overflow simply wraps.
        // The byte comes from higher bits because the low bits of such a generator repeat quickly.
        // Alpha stays 255, so any colour byte is valid as a premultiplied value.
        seed = seed * 1103515245 + 12345;
        pixels[i] = (i % 4 == 3) ? 255 : static_cast<std::uint8_t>(seed >> 16);
    }
    auto image = UIImage::withPixels(64, 64, 256, pixels);
    ASSERT_TRUE(image);
    auto best = UIImageJPEGRepresentation(**image, 1.0);
    auto small = UIImageJPEGRepresentation(**image, 0.1);
    ASSERT_TRUE(best);
    ASSERT_TRUE(small);
    EXPECT_LT(small->size() * 2, best->size());

    auto opaque = UIImage::imageWithData(redBlueJpeg(32, 16));
    auto encoded = UIImageJPEGRepresentation(*opaque, 1.0);
    ASSERT_TRUE(encoded);
    auto decoded = UIImage::imageWithData(*encoded);
    ASSERT_TRUE(decoded);
    // The tolerance is wider than for a single decode because these pixels have gone through JPEG
    // twice.
    EXPECT_TRUE(channelsNear(decoded->pixelAt(4, 8), opaque->pixelAt(4, 8), 6));
    EXPECT_TRUE(channelsNear(decoded->pixelAt(28, 8), opaque->pixelAt(28, 8), 6));
}

TEST(ImageCodecs, BytesThatAreNotACompleteImageGiveNoImage)
{
    const auto png = straightRgbaPng(16, 16, gradientRgba(16, 16));
    const auto jpeg = redBlueJpeg(64, 64);
    auto prefix = [](const nv::Bytes& bytes, size_t n) { return nv::Bytes(bytes.begin(), bytes.begin() + n); };
    auto damagedPng = png;
    damagedPng[png.size() / 2] ^= 0x5a; // the chunk's checksum no longer matches
    struct Case { const char* what; nv::Bytes bytes; };
    const Case cases[] = {
        {"nothing", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}},
        {"PNG signature only", prefix(png, 8)},
        {"PNG cut in half", prefix(png, png.size() / 2)},
        {"PNG with a damaged chunk", damagedPng},
        {"JPEG start marker only", prefix(jpeg, 3)},
        {"JPEG headers only", prefix(jpeg, 200)},
        {"JPEG cut in half", prefix(jpeg, jpeg.size() / 2)},
    };
    // The cut JPEG is the hard case: decoders often fill in the missing part and merely warn, yet
    // here half a picture has to give none.
    for (const auto& c : cases)
        EXPECT_EQ(UIImage::imageWithData(c.bytes), nullptr) << c.what;
}

TEST(ImageCodecs, UnpremultiplyingThenPremultiplyingGivesEveryValueBack)
{
    for (std::uint32_t a = 0; a < 256; ++a)
        for (std::uint32_t c = 0; c <= a; ++c) {
            // Premultiplied colour cannot exceed alpha, so c stops at a. For alpha 100 and colour
            // 33, rounding to nearest gives 84 and then 33 again, while cutting off fractions
            // would give 84 and then 32.
            std::uint32_t pixel = (a << 24) | (c << 16) | (c << 8) | c;
            std::uint8_t bytes[4];
            std::memcpy(bytes, &pixel, 4);
            nv::imagecodecs::unpremultiply(bytes);
            nv::imagecodecs::premultiply(bytes);
            std::uint32_t back;
            std::memcpy(&back, bytes, 4);
            ASSERT_EQ(back, pixel) << "alpha " << a << " colour " << c;
        }
}

} // namespace
