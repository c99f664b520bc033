#pragma once
// Opens a media file and reads what playback needs before decoding: the duration,
// the streams, the picture size and how the picture is turned for showing.

#include "platform/foundation/Result.h"
#include "platform/media/CMTime.h"
#include "platform/media/ffmpeg/FFmpegPointers.h"

#include <filesystem>

namespace nv::media {

struct MediaInfo {
    CMTime duration = kCMTimeInvalid;
    bool hasVideo = false;
    bool hasAudio = false;
    int width = 0;   // picture size in pixels as shown (turned), 0 without video
    int height = 0;
    int quarterTurns = 0; // clockwise quarter turns (0 to 3) that show the stored picture upright
};

struct MediaContainer {
    FormatContextPtr format;
    MediaInfo info;
    int videoStream = -1; // index in format->streams, -1 without video
};

// Opens a local file (a machine path, not a URL). Only the file protocol is allowed,
// so a crafted name cannot make the demuxer reach the network or other files.
// MP4 and QuickTime headers carry the codec and picture size, so those files are
// not scanned further (the decoder finds the pixel format in the first picture);
// other containers are probed for their stream parameters.
Result<MediaContainer> openMediaContainer(const std::filesystem::path& path);

} // namespace nv::media
