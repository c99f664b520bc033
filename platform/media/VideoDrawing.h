#pragma once
// Drawing a player's current picture into a layer's bounds, scaled per gravity.

#include "platform/graphics/Geometry.h"
#include "platform/media/AVPlayer.h"

#include <cairo.h>

#include <string>

using AVLayerVideoGravity = std::string;
// Fit inside the bounds, keeping the aspect ratio (bars on two sides).
extern const char* const AVLayerVideoGravityResizeAspect;
// Fill the bounds, keeping the aspect ratio; the overflow is cropped.
extern const char* const AVLayerVideoGravityResizeAspectFill;
// Stretch to the bounds.
extern const char* const AVLayerVideoGravityResize;

namespace nv::media {

// Where a picture of `picture` size goes for `bounds` under `gravity` (an unknown
// gravity counts as aspect fit). With aspect fill the rectangle may exceed bounds.
CGRect videoRect(const AVLayerVideoGravity& gravity, CGSize picture, const CGRect& bounds);

// Draws the player's picture at its current time, clipped to bounds. Draws nothing
// for a player without a ready video. The picture is scaled by the decoder to the
// device pixels it covers, so Cairo only copies it, and only the part that shows
// (inside bounds and the current clip) is converted.
void drawPlayerPicture(cairo_t* cr, const CGRect& bounds, const AVLayerVideoGravity& gravity, const AVPlayer* player);

} // namespace nv::media
