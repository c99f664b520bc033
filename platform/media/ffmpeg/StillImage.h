#pragma once
// A video's first picture as JPEG bytes, upright, for thumbnails.

#include "platform/foundation/Result.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace nv::media {

Result<std::vector<uint8_t>> firstPictureAsJpeg(const std::filesystem::path& videoPath);

} // namespace nv::media
