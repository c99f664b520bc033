#pragma once
// The part of a decoded picture to scale so that it covers a window of the scaled
// picture. The cut follows whole chroma samples so that colour stays registered with
// brightness, which makes it a little larger than the window.

#include "platform/media/ffmpeg/PictureWindow.h"

namespace nv::media {

struct PictureCut {
    PixelRect source; // in the decoded picture's pixels
    PixelRect scaled; // where the scaled part lands in the full scaled picture
};

// `window` is in the decoded picture's own orientation; chroma samples span
// 2^chromaShiftX x 2^chromaShiftY pixels.
PictureCut cutFor(int sourceWidth, int sourceHeight, int chromaShiftX, int chromaShiftY, const PictureWindow& window);

} // namespace nv::media
