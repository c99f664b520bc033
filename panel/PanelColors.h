#pragma once
// Opaque colours given as 0-255 components, as the panel's looks are written.

#include "platform/graphics/UIColor.h"

namespace nivora::panel {

constexpr UIColor rgb(int red, int green, int blue)
{
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}

} // namespace nivora::panel
