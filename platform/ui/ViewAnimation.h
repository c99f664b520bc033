#pragma once
// The open animation block of UIView's animateWithDuration, if any: property
// setters report their changes here, and inside a block each change becomes a layer
// animation from the value on screen to the new model value.

#include "platform/ui/CAAnimation.h"
#include "platform/ui/CALayer.h"

#include <string>

namespace nv::ui {

bool isAnimating();
void animateChange(CALayer& layer, std::string keyPath, CAAnimationValue from, CAAnimationValue to);

} // namespace nv::ui
