/*
 * Checks which source pixels cutFor() picks for a visible window and where they land in the scaled
 * picture.
 */
#include "platform/media/ffmpeg/PictureCut.h"

#include <gtest/gtest.h>

#include <ostream>

namespace nv::media {
void PrintTo(const PixelRect& r, std::ostream* out)
{
    *out << "{" << r.left << ", " << r.top << ", " << r.width << ", " << r.height << "}";
}
} // namespace nv::media

namespace {

using nv::media::PictureWindow;
using nv::media::PixelRect;

TEST(PictureCut, CutsWholeChromaSamplesThatCoverTheVisibleWindow)
{
    // A 64 x 32 picture scaled to 400 x 200: 6.25 scaled pixels per source pixel.
    struct Case { const char* what; int chromaShift; PixelRect visible; PixelRect source; PixelRect scaled; };
    // For the second case, columns 110 to 120 are source columns 17.6 to 19.2. Widened to whole
    // chroma pairs that is 16 to 20, which scales back to 100 to 125. Two source rows end at 12.5,
    // rounded to 13. Without subsampling the cut starts at 17, or 106.25, rounded to 106.
    const Case cases[] = {
        {"window on sample edges", 1, {100, 0, 200, 100}, {16, 0, 32, 16}, {100, 0, 200, 100}},
        {"window inside samples", 1, {110, 0, 10, 10}, {16, 0, 4, 2}, {100, 0, 25, 13}},
        {"no chroma subsampling", 0, {110, 0, 10, 10}, {17, 0, 3, 2}, {106, 0, 19, 13}},
        {"bottom right corner", 1, {390, 190, 10, 10}, {62, 30, 2, 2}, {388, 188, 12, 12}},
        {"everything", 1, {0, 0, 400, 200}, {0, 0, 64, 32}, {0, 0, 400, 200}},
    };
    for (const auto& c : cases) {
        const auto cut = nv::media::cutFor(64, 32, c.chromaShift, c.chromaShift, PictureWindow{400, 200, c.visible});
        EXPECT_EQ(cut.source, c.source) << c.what;
        EXPECT_EQ(cut.scaled, c.scaled) << c.what;
    }
}

} // namespace
