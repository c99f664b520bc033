#pragma once
// A font of the platform: the system face at a size in points, regular or bold.

#include "platform/graphics/Geometry.h"

struct UIFont {
    enum class Weight { Regular, Bold };

    CGFloat pointSize = 17;
    Weight weight = Weight::Regular;

    static UIFont systemFontOfSize(CGFloat size) { return {size, Weight::Regular}; }
    static UIFont boldSystemFontOfSize(CGFloat size) { return {size, Weight::Bold}; }

    UIFont fontWithSize(CGFloat size) const { return {size, weight}; }

    friend bool operator==(const UIFont&, const UIFont&) = default;
};
