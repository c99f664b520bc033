#pragma once
// Sample media for a demonstration device, made with the ffmpeg command: a short
// looping video and a picture, written to device paths.

#include "platform/foundation/Result.h"

#include <string>

namespace nv::sim {

// A video of `seconds` seconds with moving test patterns and a running clock.
Result<void> makeSampleVideo(const std::string& devicePath, int seconds);
// A JPEG picture.
Result<void> makeSamplePicture(const std::string& devicePath);

} // namespace nv::sim
