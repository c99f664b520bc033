#include "platform/media/ffmpeg/PictureCut.h"

#include <algorithm>
#include <cmath>

namespace nv::media {
namespace {

struct Span {
    int start;
    int end;
};

struct AxisCut {
    Span source;
    Span scaled;
};

// One axis: the visible span of the full scaled length maps back to a source span,
// widened to whole chroma samples, whose own scaled span then covers the visible one.
AxisCut cutAxis(int sourceLength, int chromaShift, int fullLength, Span visible)
{
    const double sourcePerScaled = double(sourceLength) / fullLength;
    const int sample = 1 << chromaShift;
    int start = static_cast<int>(std::floor(visible.start * sourcePerScaled));
    int end = static_cast<int>(std::ceil(visible.end * sourcePerScaled));
    start = std::clamp(start / sample * sample, 0, sourceLength);
    end = std::clamp((end + sample - 1) / sample * sample, start + 1, sourceLength);
    const auto scaledAt = [&](int source) {
        return std::clamp(static_cast<int>(std::lround(source / sourcePerScaled)), 0, fullLength);
    };
    return {{start, end}, {scaledAt(start), scaledAt(end)}};
}

} // namespace

PictureCut cutFor(int sourceWidth, int sourceHeight, int chromaShiftX, int chromaShiftY, const PictureWindow& window)
{
    const PixelRect& visible = window.visible;
    const AxisCut x = cutAxis(sourceWidth, chromaShiftX, window.fullWidth, {visible.left, visible.left + visible.width});
    const AxisCut y = cutAxis(sourceHeight, chromaShiftY, window.fullHeight, {visible.top, visible.top + visible.height});
    return {
        {x.source.start, y.source.start, x.source.end - x.source.start, y.source.end - y.source.start},
        {x.scaled.start, y.scaled.start, x.scaled.end - x.scaled.start, y.scaled.end - y.scaled.start},
    };
}

} // namespace nv::media
