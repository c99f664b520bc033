/*
 * Maps pixels and rectangles of a picture to where they land after clockwise quarter turns. Both
 * mappings follow the same geometry, so a turned rectangle frames the same picture content as
 * before. The pixel copy picks its turn once per call and runs a loop compiled for that turn,
 * which keeps the choice out of the inner loop.
 */
#include "platform/media/ffmpeg/PixelTurning.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace nv::media {
namespace {

// A turn reads the source down its columns; working in square tiles keeps the rows
// that one tile touches in the cache.
constexpr int kTile = 64;

// Walks the target and fetches the source pixel for each position, so every target pixel is
// written once. One turn of a 4 x 3 picture gives a 3 x 4 target whose top left pixel comes from
// source (0, 2), the bottom left. Source and target must not overlap.
template <int Turns>
void turnTiled(const uint8_t* source, int width, int height, int sourceStride, uint8_t* target, int targetStride)
{
    const int targetWidth = swapsSides(Turns) ? height : width;
    const int targetHeight = swapsSides(Turns) ? width : height;
    for (int tileTop = 0; tileTop < targetHeight; tileTop += kTile) {
        const int tileBottom = std::min(tileTop + kTile, targetHeight);
        for (int tileLeft = 0; tileLeft < targetWidth; tileLeft += kTile) {
            const int tileRight = std::min(tileLeft + kTile, targetWidth);
            for (int y = tileTop; y < tileBottom; ++y) {
                uint8_t* row = target + static_cast<std::ptrdiff_t>(y) * targetStride;
                for (int x = tileLeft; x < tileRight; ++x) {
                    // The source pixel that lands at (x, y).
                    int sourceX, sourceY;
                    if constexpr (Turns == 1) {
                        sourceX = y;
                        sourceY = height - 1 - x;
                    } else if constexpr (Turns == 2) {
                        sourceX = width - 1 - x;
                        sourceY = height - 1 - y;
                    } else {
                        sourceX = width - 1 - y;
                        sourceY = x;
                    }
                    // The row offset is widened before multiplying, so a large picture cannot
                    // overflow int.
                    std::memcpy(row + x * 4, source + static_cast<std::ptrdiff_t>(sourceY) * sourceStride + sourceX * 4, 4);
                }
            }
        }
    }
}

} // namespace

// For example, {10, 5, 20, 30} in a 100 x 50 picture becomes {15, 10, 30, 20} after one turn: the
// 15 rows below it become the columns to its left.
PixelRect turnRect(const PixelRect& rect, int width, int height, int quarterTurns)
{
    switch (quarterTurns) {
    case 1: return {height - rect.top - rect.height, rect.left, rect.height, rect.width};
    case 2: return {width - rect.left - rect.width, height - rect.top - rect.height, rect.width, rect.height};
    case 3: return {rect.top, width - rect.left - rect.width, rect.height, rect.width};
    default: return rect;
    }
}

void turnPixels(const uint8_t* source, int width, int height, int sourceStride, int quarterTurns,
    uint8_t* target, int targetStride)
{
    switch (quarterTurns) {
    case 1: turnTiled<1>(source, width, height, sourceStride, target, targetStride); break;
    case 2: turnTiled<2>(source, width, height, sourceStride, target, targetStride); break;
    // Any value but 1 or 2 lands here, 0 included, so callers must handle an unturned picture
    // themselves.
    default: turnTiled<3>(source, width, height, sourceStride, target, targetStride); break;
    }
}

} // namespace nv::media
