#pragma once
// A busy picture for drawing benchmarks: red rises left to right, green top to
// bottom, and blue follows a fine pattern, so no two neighbouring areas are alike.

#include "platform/graphics/UIImage.h"

#include <memory>

namespace nv::test {

std::shared_ptr<const UIImage> gradientPicture(int width, int height);

} // namespace nv::test
