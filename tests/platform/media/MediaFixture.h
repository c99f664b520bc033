#pragma once
// A fresh device folder and a virtual clock for each test, the committed clips copied
// into the device where a test wants them, and clips made there with the ffmpeg command.

#include "platform/system/DeviceFileSystem.h"
#include "tests/platform/media/TestClips.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <cstdlib>
#include <fstream>
#include <string>

namespace nv::test {

class MediaTest : public DeviceRootTest {
protected:
    // Players' background work ends before the folder goes.
    void TearDown() override { time.drainBackgroundQueues(); }

    // Copies a committed clip to a device path and returns that path.
    std::string installClip(const char* clip, const std::string& devicePath)
    {
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        std::filesystem::copy_file(clipPath(clip), target, std::filesystem::copy_options::overwrite_existing);
        return devicePath;
    }

    // Makes a fifth of a second of a 64 x 32 picture of four colours at a device path:
    //   red   blue
    //   lime  white
    // tagged with ffmpeg's "rotate" stream tag (0 writes no display matrix). On this
    // ffmpeg the tag 270 writes the matrix a phone gives its portrait clips (a rotation
    // of -90 degrees: shown turned a quarter clockwise); 90 turns it the other way and
    // 180 upside down.
    std::string makeQuadrantClip(int rotateTag, const std::string& devicePath)
    {
        const std::string ffmpeg = "ffmpeg -hide_banner -loglevel error -y ";
        const auto plain = devicefs::resolve("/var/tmp/quadrants.mp4"); // encoded once per test
        if (!std::filesystem::exists(plain)) {
            std::filesystem::create_directories(plain.parent_path());
            std::string encode = ffmpeg;
            for (const char* colour : {"red", "blue", "lime", "white"})
                encode += std::string("-f lavfi -i color=c=") + colour + ":size=32x16:rate=30:duration=0.2 ";
            encode += "-filter_complex '[0:v][1:v]hstack[top];[2:v][3:v]hstack[bottom];[top][bottom]vstack[v]' "
                      "-map '[v]' -c:v libx264 -pix_fmt yuv420p '" + plain.string() + "'";
            EXPECT_EQ(std::system(encode.c_str()), 0) << encode;
        }
        // This ffmpeg honours the tag when it copies a stream, not when it encodes one.
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        const std::string tag = ffmpeg + "-i '" + plain.string() + "' -c copy -metadata:s:v:0 rotate="
            + std::to_string(rotateTag) + " '" + target.string() + "'";
        EXPECT_EQ(std::system(tag.c_str()), 0) << tag;
        return devicePath;
    }

    // Which colour of the quadrant clip a pixel of bytes B, G, R shows: 'R'ed,
    // 'B'lue, 'G' for lime, 'W'hite, or '?' for anything else.
    static char quadrantColour(int blue, int green, int red)
    {
        const int bits = (red > 160 ? 4 : red < 90 ? 0 : 8) | (green > 160 ? 2 : green < 90 ? 0 : 8)
            | (blue > 160 ? 1 : blue < 90 ? 0 : 8);
        switch (bits) {
        case 4: return 'R';
        case 1: return 'B';
        case 2: return 'G';
        case 7: return 'W';
        default: return '?';
        }
    }

    void writeDeviceFile(const std::string& devicePath, const std::string& bytes)
    {
        const auto target = devicefs::resolve(devicePath);
        std::filesystem::create_directories(target.parent_path());
        std::ofstream(target, std::ios::binary) << bytes;
    }

    VirtualTime time;
};

} // namespace nv::test
