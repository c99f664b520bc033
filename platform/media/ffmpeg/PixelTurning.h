#pragma once
// Turning 32-bit pixels by quarter turns, for videos whose container says to show the
// stored picture turned (a phone stores its portrait clips sideways).

#include <cstdint>

namespace nv::media {

// Odd quarter turns swap a picture's width and height.
constexpr bool swapsSides(int quarterTurns)
{
    return quarterTurns % 2 != 0;
}

// Copies the width x height pixels of `source` into `target` turned clockwise by
// `quarterTurns` (1 to 3). The target is height x width for odd turns.
void turnPixels(const uint8_t* source, int width, int height, int sourceStride, int quarterTurns,
    uint8_t* target, int targetStride);

} // namespace nv::media
