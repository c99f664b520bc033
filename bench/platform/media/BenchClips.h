#pragma once
// Benchmark clips are made on first use with the ffmpeg command and kept in the
// machine's temporary folder; nothing large is committed.

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace nv::bench {

// A clip of `seconds` seconds of moving test picture, H.264 with B-frames, 30 fps.
// A non-zero `rotateTag` tags it with ffmpeg's "rotate" stream tag; on this ffmpeg
// 270 writes the display matrix of a phone's portrait clip (stored sideways, shown a
// quarter turn clockwise).
inline std::filesystem::path h264Clip(int width, int height, int seconds, int rotateTag = 0)
{
    const auto folder = std::filesystem::temp_directory_path() / "nivora-bench";
    std::filesystem::create_directories(folder);
    const std::string name = "h264-" + std::to_string(width) + "x" + std::to_string(height) + "-" + std::to_string(seconds) + "s";
    const auto clip = folder / (name + ".mp4");
    if (!std::filesystem::exists(clip)) {
        const auto partial = clip.string() + ".part.mp4";
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size="
            + std::to_string(width) + "x" + std::to_string(height) + ":rate=30:duration=" + std::to_string(seconds)
            + " -c:v libx264 -preset veryfast -pix_fmt yuv420p -bf 2 -g 60 '" + partial + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("making the benchmark clip failed: " + command);
        std::filesystem::rename(partial, clip);
    }
    if (rotateTag == 0)
        return clip;
    // This ffmpeg honours the tag when it copies a stream, not when it encodes one.
    const auto tagged = folder / (name + "-rotate" + std::to_string(rotateTag) + ".mp4");
    if (!std::filesystem::exists(tagged)) {
        const auto partial = tagged.string() + ".part.mp4";
        const std::string command = "ffmpeg -hide_banner -loglevel error -y -i '" + clip.string()
            + "' -c copy -metadata:s:v:0 rotate=" + std::to_string(rotateTag) + " '" + partial + "'";
        if (std::system(command.c_str()) != 0)
            throw std::runtime_error("tagging the benchmark clip failed: " + command);
        std::filesystem::rename(partial, tagged);
    }
    return tagged;
}

} // namespace nv::bench
