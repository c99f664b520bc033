#pragma once
// Pictures drawn here rather than copied: a coloured rounded square (an app icon) or a
// circle (an avatar) with one white letter in the middle, drawn at the given scale.

#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <memory>
#include <string_view>

namespace nv::hosts {

enum class IconShape { RoundedSquare, Circle };

// An opaque colour from 0-255 components, as the hosts' palettes are written.
constexpr UIColor rgb(int red, int green, int blue)
{
    return UIColor::colorWithRed(red / 255.0, green / 255.0, blue / 255.0, 1);
}

// `letter` is one character of UTF-8 text (or a few, drawn smaller to fit).
std::shared_ptr<const UIImage> generatedIcon(std::string_view letter, UIColor colour, CGFloat side,
                                             IconShape shape = IconShape::RoundedSquare, double scale = 3);

// The first character of a UTF-8 text (a whole multi-byte character).
std::string_view firstCharacter(std::string_view text);

} // namespace nv::hosts
