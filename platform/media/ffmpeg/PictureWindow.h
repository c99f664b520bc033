#pragma once
// Which pixels of a picture drawing wants: the picture as shown, scaled to a full
// size, of which only a window shows (aspect fill and the screen's edges crop the
// rest), so that only that window is converted.

namespace nv::media {

// Whole pixels: the rectangle's left column, top row and size.
struct PixelRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend constexpr bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PictureWindow {
    int fullWidth = 0;
    int fullHeight = 0;
    PixelRect visible; // in the pixels of the full scaled picture

    // The whole picture scaled to width x height.
    static constexpr PictureWindow whole(int width, int height) { return {width, height, {0, 0, width, height}}; }
    friend constexpr bool operator==(const PictureWindow&, const PictureWindow&) = default;
};

} // namespace nv::media
