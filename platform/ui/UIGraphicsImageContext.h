#pragma once
// Bitmap drawing contexts that yield images (thumbnails, pictures redrawn at another
// size). Each thread keeps a stack of them: begin pushes one, end pops it, and the
// current context is the top. Coordinates are points with the origin at the top left;
// the bitmap has `scale` pixels per point (0: the main screen's scale).
//
// A size that is not finite or not positive, or a bitmap too large to decode again
// (ImageCodecs.h), still pushes a context, one that draws nothing and yields no
// image, so that begin and end stay paired.

#include "platform/graphics/Geometry.h"
#include "platform/graphics/UIImage.h"

#include <cairo.h>

#include <memory>

void UIGraphicsBeginImageContextWithOptions(CGSize size, bool opaque, double scale);
// Transparent, one pixel per point.
void UIGraphicsBeginImageContext(CGSize size);
// The current context's Cairo context, or null (no context, or one that draws nothing).
cairo_t* UIGraphicsGetCurrentContext();
// What the current context holds now, or null.
std::shared_ptr<const UIImage> UIGraphicsGetImageFromCurrentImageContext();
void UIGraphicsEndImageContext();

// Draws the image filling `rect` of the current context (drawInRect:); nothing
// without a context.
void UIImageDrawInRect(const std::shared_ptr<const UIImage>& image, const CGRect& rect);
