/*
 * Checks which files the ffmpeg-based reader accepts and what it reports about them: duration,
 * streams and picture size for good clips, an error for the others. Opening has two steps, first
 * the container and then a frame source that takes it over, and a damaged file may fail at either
 * one.
 */
#include "platform/media/ffmpeg/MediaContainer.h"
#include "platform/media/ffmpeg/VideoFrameSource.h"
#include "tests/platform/media/TestClips.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <unistd.h>

namespace {

TEST(MediaContainer, ReadsDurationStreamsAndSizeFromTheHeader)
{
    struct Case { const char* clip; double seconds; bool hasAudio; };
    const Case cases[] = {
        {"three-seconds.mp4", 3.0, false},
        {"three-seconds-audio.mp4", 3.0, true},
        {"red-then-blue.mp4", 1.0, false},
    };
    for (const auto& c : cases) {
        auto container = nv::media::openMediaContainer(nv::test::clipPath(c.clip));
        ASSERT_TRUE(container) << c.clip << ": " << container.error().message;
        EXPECT_EQ(CMTimeGetSeconds(container->info.duration), c.seconds) << c.clip;
        EXPECT_TRUE(container->info.hasVideo) << c.clip;
        EXPECT_EQ(container->info.hasAudio, c.hasAudio) << c.clip;
        EXPECT_EQ(container->info.width, 64) << c.clip;
        EXPECT_EQ(container->info.height, 64) << c.clip;
    }
}

TEST(MediaContainer, FilesThatAreNotPlayableGiveAClearError)
{
    // The process id keeps test runs going on at the same time out of each other's folders.
    const auto folder = std::filesystem::temp_directory_path() / ("nv-media-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    { std::ofstream(folder / "empty.mp4"); }
    { std::ofstream(folder / "text.mp4") << "this is not a video at all, just some words\n"; }
    {
        // The header of a real clip with the picture data cut away.
        std::ifstream in(nv::test::clipPath("three-seconds.mp4"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), {});
        // Cuts just before the name of the box that holds the picture data, so the file still
        // describes streams whose data is gone.
        std::ofstream(folder / "header-only.mp4", std::ios::binary) << bytes.substr(0, bytes.find("mdat"));
    }
    for (const char* name : {"missing.mp4", "empty.mp4", "text.mp4", "header-only.mp4"}) {
        auto container = nv::media::openMediaContainer(folder / name);
        if (!container) {
            // An error has to name the file it is about.
            EXPECT_NE(container.error().message.find(name), std::string::npos) << container.error().message;
            continue;
        }
        // Some damage only shows once decoding starts.
        auto source = nv::media::VideoFrameSource::open(std::move(container).value());
        EXPECT_FALSE(source) << name << " opened as a playable video";
    }
    std::filesystem::remove_all(folder);
}

TEST(MediaContainer, OnlyLocalFilesInThePhonesContainersAreOpened)
{
    EXPECT_FALSE(nv::media::openMediaContainer("http://127.0.0.1:9/clip.mp4"));

    // The same pictures in another container, under a name that claims MP4.
    const auto other = std::filesystem::temp_directory_path() / ("nv-matroska-" + std::to_string(::getpid()) + ".mp4");
    // Copying the streams leaves the pictures as they were and changes just the container, so a
    // refusal must come from the file's content and not its name.
    const std::string remux = "ffmpeg -hide_banner -loglevel error -y -i '" + nv::test::clipPath("three-seconds.mp4").string()
        + "' -c copy -f matroska '" + other.string() + "'";
    // Stops here if the command fails; otherwise a file that was never written would be refused
    // too and the test would pass for the wrong reason.
    ASSERT_EQ(std::system(remux.c_str()), 0) << remux;
    auto container = nv::media::openMediaContainer(other);
    EXPECT_FALSE(container);
    std::filesystem::remove(other);
}

} // namespace
