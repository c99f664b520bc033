#pragma once
// Geometry of the view toolkit beyond points and rectangles: edge insets, the
// distances by which a rectangle is shrunk on each side (safe areas, content insets,
// section insets).

#include "platform/graphics/Geometry.h"

#include <algorithm>

struct UIEdgeInsets {
    CGFloat top = 0;
    CGFloat left = 0;
    CGFloat bottom = 0;
    CGFloat right = 0;
    friend constexpr bool operator==(const UIEdgeInsets&, const UIEdgeInsets&) = default;
};

consteval const char* objcTypeEncoding(UIEdgeInsets*) { return "{UIEdgeInsets}"; }

inline constexpr UIEdgeInsets UIEdgeInsetsZero{};

constexpr UIEdgeInsets UIEdgeInsetsMake(CGFloat top, CGFloat left, CGFloat bottom, CGFloat right)
{
    return {top, left, bottom, right};
}

constexpr CGRect UIEdgeInsetsInsetRect(const CGRect& rect, const UIEdgeInsets& insets)
{
    return CGRectMake(rect.origin.x + insets.left, rect.origin.y + insets.top,
                      rect.size.width - insets.left - insets.right, rect.size.height - insets.top - insets.bottom);
}

// The larger inset on each side.
constexpr UIEdgeInsets UIEdgeInsetsMax(const UIEdgeInsets& a, const UIEdgeInsets& b)
{
    return {std::max(a.top, b.top), std::max(a.left, b.left), std::max(a.bottom, b.bottom), std::max(a.right, b.right)};
}

constexpr UIEdgeInsets UIEdgeInsetsAdd(const UIEdgeInsets& a, const UIEdgeInsets& b)
{
    return {a.top + b.top, a.left + b.left, a.bottom + b.bottom, a.right + b.right};
}
