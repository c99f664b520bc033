#pragma once
// Acting like a person on the screen: taps, double taps, drags along a path and
// swipes, at screen points or at a view found by its accessibility identifier or by
// the text it shows. Between finger events the driver lets time pass through its
// wait function: by default the main run loop runs for that long on the process
// clock; a test on the virtual clock passes its VirtualTime's runFor.

#include "platform/dispatch/Clock.h"
#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"

#include <functional>
#include <memory>
#include <string_view>
#include <vector>

class UIView;

namespace nv::ui {

// The first visible view (windows from the top, each depth first) with the
// accessibility identifier, or that shows the text (a label's text or a button's
// current title); null when there is none.
std::shared_ptr<UIView> findViewByAccessibilityIdentifier(std::string_view identifier);
std::shared_ptr<UIView> findViewByText(std::string_view text);

class TouchDriver {
public:
    using Wait = std::function<void(nv::Duration)>;

    // Timing of the gestures, in seconds.
    static constexpr double kTapHold = 0.05;       // finger down to finger up
    static constexpr double kDoubleTapGap = 0.1;   // between the taps of a double tap
    static constexpr double kMoveStep = 1.0 / 60;  // between movement events
    static constexpr double kSwipeDuration = 0.15;

    TouchDriver();
    explicit TouchDriver(Wait wait);

    Result<void> tap(CGPoint screenPoint);
    Result<void> doubleTap(CGPoint screenPoint);
    // The finger goes down at the first point, moves along the path over the
    // duration and is lifted at the last point.
    Result<void> drag(const std::vector<CGPoint>& path, double seconds);
    Result<void> swipe(CGPoint from, CGPoint to);

    // The same at the centre of a view's visible part.
    Result<void> tapView(const UIView& view);
    Result<void> doubleTapView(const UIView& view);
    Result<void> tapAccessibilityIdentifier(std::string_view identifier);
    Result<void> tapText(std::string_view text);

    // The centre of the view on the screen.
    static Result<CGPoint> screenCenterOf(const UIView& view);

private:
    void pause(double seconds);

    Wait m_wait;
};

} // namespace nv::ui
