// Pixels shared through a mapped file: what the writer draws, the reader sees; a
// file that is not a whole pixel file is refused, not mapped past its end.

#include "platform/device/control/SharedPixels.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using nv::device::control::SharedPixels;

class SharedPixelsTest : public ::testing::Test {
protected:
    SharedPixelsTest()
    {
        std::string pattern = (fs::temp_directory_path() / "nivora-pixels-XXXXXX").string();
        folder = ::mkdtemp(pattern.data());
    }
    ~SharedPixelsTest() override { fs::remove_all(folder); }

    fs::path folder;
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
    EXPECT_EQ(reader->stride(), 28);

    reinterpret_cast<std::uint32_t*>(writer->pixels() + 2 * writer->stride())[6] = 0xff336699;
    EXPECT_EQ(reinterpret_cast<const std::uint32_t*>(reader->pixels() + 2 * reader->stride())[6], 0xff336699u)
        << "both map the same memory";
    cairo_surface_t* surface = reader->surface();
    EXPECT_EQ(cairo_image_surface_get_width(surface), 7);

    auto larger = SharedPixels::create(path, 20, 10);
    ASSERT_TRUE(larger.ok());
    auto reread = SharedPixels::open(path);
    ASSERT_TRUE(reread.ok());
    EXPECT_EQ(reread->width(), 20);
    EXPECT_EQ(reread->height(), 10);
}

TEST_F(SharedPixelsTest, AFileThatIsNotAWholePixelFileIsRefused)
{
    ASSERT_TRUE(SharedPixels::create((folder / "whole.px").string(), 16, 16).ok());
    std::ifstream whole(folder / "whole.px", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(whole)), {});
    auto writeFile = [&](const std::string& name, const std::string& content) {
        std::ofstream(folder / name, std::ios::binary) << content;
        return (folder / name).string();
    };
    std::string wrongMagic = bytes;
    wrongMagic[0] = 'X';
    std::string wrongStride = bytes;
    wrongStride[12] = 1; // a stride that is not the width's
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
    EXPECT_FALSE(SharedPixels::open((folder / "missing.px").string()).ok());
    EXPECT_FALSE(SharedPixels::create((folder / "none.px").string(), 0, 5).ok());
}

} // namespace
