#pragma once
// How content (an image) is fitted into a view's bounds, numbered as the platform
// numbers it; numbers outside the list behave as ScaleToFill.

#include "platform/graphics/Geometry.h"

enum class UIViewContentMode : long {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

namespace nv::draw {

// Where content of the given size goes inside bounds (it may stick out).
CGRect contentRect(UIViewContentMode mode, CGSize content, const CGRect& bounds);

} // namespace nv::draw
