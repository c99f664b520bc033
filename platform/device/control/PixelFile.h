#pragma once
// Screen pixels handed between the device's processes through a file: a process
// draws its layer of windows into one, the device stacks them into what the screen
// shows. The file is the image surface's memory as it is (premultiplied 32-bit ARGB
// in the machine's byte order) after a 16-byte header ("NVPX", width, height,
// stride), so neither side encodes or decodes anything.

#include "platform/foundation/Result.h"
#include "platform/ui/Renderer.h"

#include <string>

namespace nv::device::control {

Result<void> writePixelFile(cairo_surface_t* surface, const std::string& path);
Result<render::Surface> readPixelFile(const std::string& path);

} // namespace nv::device::control
