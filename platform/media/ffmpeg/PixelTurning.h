#pragma once
// Turning 32-bit pixels by quarter turns, for videos whose container says to show the
// stored picture turned (a phone stores its portrait clips sideways).

#include "platform/media/ffmpeg/PictureWindow.h"

#include <cstdint>

namespace nv::media {

// Odd quarter turns swap a picture's width and height.
constexpr bool swapsSides(int quarterTurns)
{
    return quarterTurns % 2 != 0;
}

// Where `rect` of a width x height picture lies once the picture is turned clockwise
// by `quarterTurns` (0 to 3).
PixelRect turnRect(const PixelRect& rect, int width, int height, int quarterTurns);

// Copies the width x height pixels of `source` into `target` turned clockwise by
// `quarterTurns` (1 to 3). The target is height x width for odd turns.
void turnPixels(const uint8_t* source, int width, int height, int sourceStride, int quarterTurns,
    uint8_t* target, int targetStride);

} // namespace nv::media
