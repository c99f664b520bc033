#pragma once
// The device's screen, from the current device profile.

#include "platform/graphics/Geometry.h"
#include "platform/objc/NSObject.h"

#include <memory>

class UIScreen : public NSObject {
    NV_OBJC_CLASS(UIScreen, NSObject)
public:
    static std::shared_ptr<UIScreen> mainScreen();

    // The screen in points, origin (0, 0), portrait.
    CGRect bounds() const;
    CGFloat scale() const;
    // The screen in pixels.
    CGRect nativeBounds() const;
};
