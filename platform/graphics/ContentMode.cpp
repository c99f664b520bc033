/*
 * Computes the rectangle that content takes inside bounds. The aspect modes scale it and centre
 * it, the positional modes keep its size and align it to an edge, a corner or the middle, and the
 * rest stretch it over the bounds.
 */
#include "platform/graphics/ContentMode.h"

#include <algorithm>

namespace nv::draw {

CGRect contentRect(UIViewContentMode mode, CGSize content, const CGRect& bounds)
{
    CGFloat bx = bounds.origin.x, by = bounds.origin.y, bw = bounds.size.width, bh = bounds.size.height;
    CGFloat w = content.width, h = content.height;
    auto centered = [&](CGFloat width, CGFloat height) {
        return CGRectMake(bx + (bw - width) / 2, by + (bh - height) / 2, width, height);
    };
    switch (mode) {
    case UIViewContentMode::ScaleAspectFit:
    case UIViewContentMode::ScaleAspectFill: {
        // Guards the divisions below; content without area takes the whole bounds.
        if (w <= 0 || h <= 0)
            return bounds;
        CGFloat sx = bw / w, sy = bh / h;
        // The smaller ratio keeps everything inside, the larger leaves no gap. Content of 200 by
        // 100 in bounds of 100 by 100 has ratios 0.5 and 1: fit gives 100 by 50, moved down 25,
        // and fill 200 by 100, moved left 50.
        CGFloat s = mode == UIViewContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        return centered(w * s, h * s);
    }
    case UIViewContentMode::Center:
        return centered(w, h);
    case UIViewContentMode::Top:
        return CGRectMake(bx + (bw - w) / 2, by, w, h);
    case UIViewContentMode::Bottom:
        return CGRectMake(bx + (bw - w) / 2, by + bh - h, w, h);
    case UIViewContentMode::Left:
        return CGRectMake(bx, by + (bh - h) / 2, w, h);
    case UIViewContentMode::Right:
        return CGRectMake(bx + bw - w, by + (bh - h) / 2, w, h);
    case UIViewContentMode::TopLeft:
        return CGRectMake(bx, by, w, h);
    case UIViewContentMode::TopRight:
        return CGRectMake(bx + bw - w, by, w, h);
    case UIViewContentMode::BottomLeft:
        return CGRectMake(bx, by + bh - h, w, h);
    case UIViewContentMode::BottomRight:
        return CGRectMake(bx + bw - w, by + bh - h, w, h);
    default: // ScaleToFill, Redraw and unknown numbers
        return bounds;
    }
}

} // namespace nv::draw
