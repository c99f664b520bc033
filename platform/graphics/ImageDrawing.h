#pragma once
// Drawing images. A picture drawn at a size other than its own is scaled once and
// the scaled pixels are kept (scaling costs far more than copying), so a tree drawn
// again at the same scale copies each picture's pixels straight to the target.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIImage.h"

#include <cairo.h>

#include <cstddef>
#include <memory>

namespace nv::draw {

// Draws the image filling `rect` (user space) of cr.
void drawImage(cairo_t* cr, const std::shared_ptr<const UIImage>& image, const CGRect& rect);

// The kept scaled pictures: at most `kScaledImageBudget` bytes, least recently used
// dropped first; a picture's entries go when the picture does.
inline constexpr std::size_t kScaledImageBudget = 128u << 20;
std::size_t scaledImageCount();
void clearScaledImages();

} // namespace nv::draw
