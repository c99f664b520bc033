#pragma once
// Application icons drawn here rather than copied: a rounded square of one colour
// with the first letter of a name in white, as pictures at the screen's scale.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <memory>
#include <string_view>

namespace nv::hosts {

// An icon `points` wide and high; `mark` is drawn centred (its first character).
std::shared_ptr<const UIImage> generatedIcon(UIColor color, std::string_view mark, CGFloat points, double scale);

// The first character of a UTF-8 text (a whole multi-byte character).
std::string_view firstCharacter(std::string_view text);

} // namespace nv::hosts
