// Pixels shared through a mapped file: what the writer draws, the reader sees; a
// file that is not a whole pixel file is refused, not mapped past its end; and no
// pixel file is written through a link leading out of the device folder.

#include "platform/device/control/PixelFile.h"
#include "platform/device/control/SharedPixels.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/OutsideFolder.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using nv::device::control::SharedPixels;

// The pixel files of a device live in its folder.
class SharedPixelsTest : public ::testing::Test {
protected:
    nv::test::DeviceFolder device;
    // Refers into device, so device has to be declared first and outlive it.
    const fs::path& folder = device.root();
};

TEST_F(SharedPixelsTest, TheReaderSeesWhatTheWriterDrawsAndAResizedFileIsMadeAnew)
{
    const std::string path = (folder / "layer.px").string();
    auto writer = SharedPixels::create(path, 7, 3);
    ASSERT_TRUE(writer.ok()) << writer.error().message;
    auto reader = SharedPixels::open(path);
    ASSERT_TRUE(reader.ok()) << reader.error().message;
    EXPECT_EQ(reader->width(), 7);
    EXPECT_EQ(reader->height(), 3);
    // Four bytes for each of the 7 pixels, with no padding at the end of the row.
    EXPECT_EQ(reader->stride(), 28);

    // Row 2, pixel 6 is the last pixel of a 7 by 3 image: 2 * 28 + 6 * 4 = byte 80 of 84. Writing
    // there also shows that the mapping reaches the end of the pixels.
    reinterpret_cast<std::uint32_t*>(writer->pixels() + 2 * writer->stride())[6] = 0xff336699;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(reader->pixels() + 2 * reader->stride())[6], 0xff336699u)
        << "both map the same memory";
    cairo_surface_t* surface = reader->surface();
    EXPECT_EQ(cairo_image_surface_get_width(surface), 7);

    // The same path gets a new size while the first writer and reader still hold their mappings. A
    // fresh open must report 20 by 10, not the old 7 by 3.
    auto larger = SharedPixels::create(path, 20, 10);
    ASSERT_TRUE(larger.ok());
    auto reread = SharedPixels::open(path);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread->width(), 20);
    EXPECT_EQ(reread->height(), 10);
}

TEST_F(SharedPixelsTest, AFileThatIsNotAWholePixelFileIsRefused)
{
    // The returned object is gone at the end of this statement, but the file stays and serves as
    // the sound original for the damaged copies.
    ASSERT_TRUE(SharedPixels::create((folder / "whole.px").string(), 16, 16).ok());
    std::ifstream whole(folder / "whole.px", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    auto writeFile = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return (folder / name).string();
    };
    // The two altered copies keep their full length, so a check of the file size alone would let
    // them through; the header has to be checked as well.
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'X';
    std::string wrongStride = bytes;
    wrongStride[12] = 1; // a stride that is not the width's
    // The first three cases are too short in different ways: no header, a header without pixels,
    // and pixels that end early. A row of 16 pixels takes 64 bytes, so cutting 64 bytes removes
    // exactly the last row.
    const std::pair<std::string, std::string> cases[] = {
        {"empty", ""},
        {"header only", bytes.substr(0, 16)},
        {"one row short", bytes.substr(0, bytes.size() - 64)},
        {"wrong magic", wrongMagic},
        {"wrong stride", wrongStride},
    };
    for (const auto& [name, content] : cases) {
        auto opened = SharedPixels::open(writeFile(name, content));
        EXPECT_FALSE(opened.ok()) << name;
    }
    // A path without a file and a width of zero come back as errors too, so callers can test ok()
    // in every case.
    EXPECT_FALSE(SharedPixels::open((folder / "missing.px").string()).ok());
    EXPECT_FALSE(SharedPixels::create((folder / "none.px").string(), 0, 5).ok());
}

TEST_F(SharedPixelsTest, NoPixelFileIsWrittenThroughALinkLeadingOutOfTheDeviceFolder)
{
    // Made beside the device folder's own content so that the end of the test can tell whether any
    // write escaped.
    const nv::test::OutsideFolder outsideFolder(folder, "victim.px");
    const fs::path& outside = outsideFolder.path();
    fs::create_directories(folder / "var/run/nivora");
    fs::create_symlink(outside, folder / "var/run/nivora/screens");                    // a folder leading out
    fs::create_symlink(outside / "victim.px", folder / "var/run/nivora/victim.px");    // a file leading out
    // With no target to inspect, a check for an existing file would miss this link, yet opening it
    // for creation would make new.px outside.
    fs::create_symlink(outside / "new.px", folder / "var/run/nivora/dangling.px");     // to a file not there yet
    fs::create_directories(folder / "var/mobile");
    // The refusal must depend on where a link leads, not on there being a link, so this one has to
    // keep working.
    fs::create_symlink(folder / "var/mobile", folder / "var/run/nivora/inside");       // a folder leading back in

    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
    struct Case { const char* path; bool refused; };
    const Case cases[] = {
        {"var/run/nivora/screens/shell-0.px", true},
        {"var/run/nivora/victim.px", true},
        {"var/run/nivora/dangling.px", true},
        {"var/run/nivora/inside/shell-0.px", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const std::string path = (folder / c.path).string();
        // Both ways of writing a pixel file go to the same path and must agree, so neither can be
        // used to get round the rule of the other.
        auto shared = SharedPixels::create(path, 4, 4);
        auto written = nv::device::control::writePixelFile(image, path);
        EXPECT_EQ(shared.ok(), !c.refused);
        EXPECT_EQ(written.ok(), !c.refused);
        // The errors are read only for refused paths, because a successful result has none to look
        // at.
        if (c.refused) {
            EXPECT_EQ(shared.error().kind, nv::ErrorKind::Refused);
            EXPECT_NE(written.error().message.find("leads out of the device folder"), std::string::npos)
                << written.error().message;
        }
    }
    cairo_surface_destroy(image);
    // Checked after all the attempts, since a call could report a refusal and still have changed
    // something outside.
    EXPECT_TRUE(outsideFolder.untouched());
}

} // namespace
