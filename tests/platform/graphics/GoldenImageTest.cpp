/*
 * Exercises the comparison of a drawn picture with a stored PNG, using a temporary folder for the
 * references. Each test first compares a base drawing, which has no reference yet and so becomes
 * one, and then compares further drawings with it. The order of calls within a test therefore
 * matters, while the folder is cleared around each test so that no reference carries over.
 */
#include "tests/support/GoldenImage.h"

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The caller owns the returned surface. At size 100 the square covers 25 to 75 on both axes, 2500
// pixels, and each dot blackens one pixel of the top row.
cairo_surface_t* drawing(int size, double squareShade, int dots = 0)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, squareShade, 0.2, 0.4);
    cairo_rectangle(cr, size / 4.0, size / 4.0, size / 2.0, size / 2.0);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    for (int i = 0; i < dots; ++i)
        cairo_rectangle(cr, i, 0, 1, 1);
    cairo_fill(cr);
    cairo_destroy(cr);
    return surface;
}

class GoldenImage : public testing::Test {
protected:
    void SetUp() override
    {
        folder = fs::temp_directory_path() / ("nivora-golden-" + std::to_string(::getpid()));
        fs::remove_all(folder);
    }
    void TearDown() override { fs::remove_all(folder); }

    // Takes over the surface and destroys it, so a drawing can be passed in directly but not used
    // afterwards.
    nv::Result<nv::golden::Outcome> compare(cairo_surface_t* surface)
    {
        auto result = nv::golden::compare(surface, folder / "refs" / "square.png", folder / "out");
        cairo_surface_destroy(surface);
        return result;
    }

    fs::path folder;
};

TEST_F(GoldenImage, MissingReferenceIsCreatedThenMatched)
{
    auto first = compare(drawing(100, 0.5));
    ASSERT_TRUE(first.ok()) << first.error().message;
    EXPECT_EQ(*first, nv::golden::Outcome::Created);
    EXPECT_TRUE(fs::exists(folder / "refs" / "square.png"));
    auto second = compare(drawing(100, 0.5));
    ASSERT_TRUE(second.ok()) << second.error().message;
    EXPECT_EQ(*second, nv::golden::Outcome::Matched);
    EXPECT_FALSE(fs::exists(folder / "out"));
}

TEST_F(GoldenImage, SmallDifferencesAreTolerated)
{
    ASSERT_TRUE(compare(drawing(100, 0.5)).ok());
    EXPECT_TRUE(compare(drawing(100, 0.53)).ok());    // a slight shift of colour
    EXPECT_TRUE(compare(drawing(100, 0.5, 15)).ok()); // 15 of 10000 pixels off
}

TEST_F(GoldenImage, MismatchWritesActualAndDifference)
{
    ASSERT_TRUE(compare(drawing(100, 0.5)).ok());
    auto changed = compare(drawing(100, 0.9));
    ASSERT_FALSE(changed.ok());
    // Red differs by 0.4 of 255, about 102 levels, over the whole 50 x 50 square, so exactly its
    // 2500 pixels are counted.
    EXPECT_NE(changed.error().message.find("2500 of 10000"), std::string::npos) << changed.error().message;
    EXPECT_TRUE(fs::exists(folder / "out" / "square.actual.png"));
    EXPECT_TRUE(fs::exists(folder / "out" / "square.diff.png"));

    auto resized = compare(drawing(80, 0.5));
    ASSERT_FALSE(resized.ok());
    EXPECT_NE(resized.error().message.find("80x80"), std::string::npos) << resized.error().message;
}

} // namespace
