#pragma once
// Screen pixels handed between the device's processes through a file: a process
// draws its layer of windows into one, the device stacks them into what the screen
// shows. The file is the image surface's memory as it is (premultiplied 32-bit ARGB
// in the machine's byte order) after a 16-byte header ("NVPX", width, height,
// stride), so neither side encodes or decodes anything.

#include "platform/foundation/Result.h"
#include "platform/ui/Renderer.h"

#include <cstdint>
#include <string>

namespace nv::device::control {

// The header ahead of the pixels.
struct PixelFileHeader {
    char magic[4]; // "NVPX"
    std::int32_t width;
    std::int32_t height;
    std::int32_t stride;

    static PixelFileHeader of(int width, int height, int stride) { return {{'N', 'V', 'P', 'X'}, width, height, stride}; }
    // A header this machine can read: the magic, a size, the stride of 32-bit pixels.
    bool valid() const;
};
static_assert(sizeof(PixelFileHeader) == 16);

// Refused when the path leads out of the device folder (devicefs::checkForWriting).
Result<void> writePixelFile(cairo_surface_t* surface, const std::string& path);
Result<render::Surface> readPixelFile(const std::string& path);

} // namespace nv::device::control
