// A media file of any bytes, as a board's video path or the photo library may name
// one: probed, and its first picture decoded, the way the picker's thumbnails and
// the players open their files. A picture it yields is a JPEG.

#include "platform/media/ffmpeg/MediaContainer.h"
#include "platform/media/ffmpeg/StillImage.h"
#include "tests/fuzz/FuzzTarget.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("nivora-media-fuzz-" + std::to_string(::getpid()) + ".mp4");
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    auto container = nv::media::openMediaContainer(file);
    if (container && container->info.hasVideo && (container->info.width <= 0 || container->info.height <= 0))
        std::abort();
    auto picture = nv::media::firstPictureAsJpeg(file);
    if (picture && (picture->size() < 3 || (*picture)[0] != 0xff || (*picture)[1] != 0xd8))
        std::abort();
    return 0;
}
