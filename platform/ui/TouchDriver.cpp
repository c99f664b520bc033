/*
 * Finds views in the visible windows and plays finger gestures by calling touchDown, touchMove and
 * touchUp with waits in between. A tap on a view, an identifier or a text is reduced to the view's
 * centre on the screen and ends as a tap at that point. Each gesture runs to its end before the
 * call returns, and an error from finding the view or putting the finger down is handed back. With
 * the default wait the main run loop runs during the pauses, so views can change between two
 * finger events.
 */
#include "platform/ui/TouchDriver.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/TouchDelivery.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWindow.h"

#include <cmath>

namespace nv::ui {
namespace {

// Walks up to the top of the tree, since a hidden or nearly transparent ancestor hides all it
// holds. Alphas are tested one by one, not multiplied.
bool visibleOnScreen(const UIView& view)
{
    for (const UIView* v = &view; v;) {
        if (v->isHidden() || v->alpha() < 0.01)
            return false;
        auto parent = v->superview(); // owned by its own superview or window
        v = parent.get();
    }
    return true;
}

// A hidden view ends the search of its whole subtree. A view is tested before its subviews, so a
// parent wins over a child that matches too.
std::shared_ptr<UIView> findDepthFirst(const std::shared_ptr<UIView>& view,
                                       const std::function<bool(const UIView&)>& matches)
{
    if (view->isHidden() || view->alpha() < 0.01)
        return nullptr;
    if (matches(*view))
        return view;
    for (const auto& subview : view->subviews())
        if (auto found = findDepthFirst(subview, matches))
            return found;
    return nullptr;
}

std::shared_ptr<UIView> findOnScreen(const std::function<bool(const UIView&)>& matches)
{
    // What the screen shows is laid out: a person sees the views in their places.
    UIWindow::layoutAllWindows();
    auto windows = UIWindow::visibleWindows();
    // Goes from the topmost window down, so a match in front wins over one behind.
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto found = findDepthFirst(*it, matches))
            return found;
    return nullptr;
}

} // namespace

std::shared_ptr<UIView> findViewByAccessibilityIdentifier(std::string_view identifier)
{
    return findOnScreen([&](const UIView& v) { return v.accessibilityIdentifier() == identifier; });
}

std::shared_ptr<UIView> findViewByText(std::string_view text)
{
    // The whole text must be equal. The search meets a button before the label inside it, so a
    // matching title returns the button itself.
    return findOnScreen([&](const UIView& v) {
        if (auto* button = dynamic_cast<const UIButton*>(&v))
            return button->currentTitle() == text;
        if (auto* label = dynamic_cast<const UILabel*>(&v))
            return label->text() == text;
        return false;
    });
}

TouchDriver::TouchDriver()
    : TouchDriver([](nv::Duration d) { NSRunLoop::mainRunLoop().runUntil(nv::now() + d); })
{
}

TouchDriver::TouchDriver(Wait wait)
    : m_wait(std::move(wait))
{
}

void TouchDriver::pause(double seconds)
{
    // An empty wait function is accepted; the finger events then follow each other at once.
    if (m_wait)
        m_wait(nv::seconds(seconds));
}

Result<void> TouchDriver::tap(CGPoint point)
{
    auto touch = touchDown(point);
    if (!touch)
        return touch.error();
    pause(kTapHold);
    touchUp(*touch, point);
    return {};
}

Result<void> TouchDriver::doubleTap(CGPoint point)
{
    if (auto first = tap(point); !first)
        return first;
    // This gap lies within the 0.35 s after a tap in which touchDown counts the next touch as a
    // repeat.
    pause(kDoubleTapGap);
    return tap(point);
}

Result<void> TouchDriver::drag(const std::vector<CGPoint>& path, double seconds)
{
    if (path.empty())
        return Error{"touch: a drag needs at least one point"};
    auto touch = touchDown(path.front());
    if (!touch)
        return touch.error();
    // Lengths along the path, to move at an even speed.
    std::vector<double> along{0};
    // along[i] is the distance from the start to path[i]: (0, 0), (30, 0), (30, 10) give 0, 30,
    // 40.
    for (size_t i = 1; i < path.size(); ++i)
        along.push_back(along.back() + std::hypot(path[i].x - path[i - 1].x, path[i].y - path[i - 1].y));
    double total = along.back();
    // Rounded up so that no wait exceeds kMoveStep: 0.14 s is 8.4 steps and becomes 9. A duration
    // of zero still makes one move.
    int steps = std::max(1, static_cast<int>(std::ceil(seconds / kMoveStep)));
    size_t segment = 1;
    for (int step = 1; step <= steps; ++step) {
        pause(seconds / steps);
        // On the path above with 8 steps, step 7 is at distance 35. That lies past along[1] = 30,
        // so segment becomes 2, t is (35 - 30) / 10 = 0.5 and the finger is at (30, 5).
        double distance = total * step / steps;
        // The distance only grows, so the search goes on from the last segment; the size check
        // keeps the index inside `along`.
        while (segment + 1 < path.size() && along[segment] < distance)
            ++segment;
        // A path of one point has no segment, so the finger stays there while the moves still go
        // out.
        CGPoint point = path.back();
        if (path.size() > 1) {
            double length = along[segment] - along[segment - 1];
            // Two equal points in a row make a segment of length 0; taking its end avoids dividing
            // by zero.
            double t = length > 0 ? (distance - along[segment - 1]) / length : 1;
            t = std::min(1.0, std::max(0.0, t));
            point = {path[segment - 1].x + (path[segment].x - path[segment - 1].x) * t,
                     path[segment - 1].y + (path[segment].y - path[segment - 1].y) * t};
        }
        touchMove(*touch, point);
    }
    touchUp(*touch, path.back());
    return {};
}

Result<void> TouchDriver::swipe(CGPoint from, CGPoint to)
{
    return drag({from, to}, kSwipeDuration);
}

// Lays out first so that positions are current, then adds the window's origin, the reverse of the
// subtraction in touchDown.
Result<CGPoint> TouchDriver::screenCenterOf(const UIView& view)
{
    UIWindow::layoutAllWindows();
    auto window = view.window();
    if (!window || window->isHidden())
        return Error{"touch: " + objc::description(&view) + " is not in a visible window"};
    if (!visibleOnScreen(view))
        return Error{"touch: " + objc::description(&view) + " is hidden"};
    CGRect bounds = view.bounds();
    CGPoint inWindow = view.convertPointToView({CGRectGetMidX(bounds), CGRectGetMidY(bounds)}, window.get());
    CGRect frame = window->frame();
    return CGPointMake(inWindow.x + frame.origin.x, inWindow.y + frame.origin.y);
}

Result<void> TouchDriver::tapView(const UIView& view)
{
    auto center = screenCenterOf(view);
    if (!center)
        return center.error();
    // Only the point is passed on; touchDown does its own hit test, so a view lying in front of
    // this one takes the tap.
    return tap(*center);
}

Result<void> TouchDriver::doubleTapView(const UIView& view)
{
    auto center = screenCenterOf(view);
    if (!center)
        return center.error();
    return doubleTap(*center);
}

Result<void> TouchDriver::tapAccessibilityIdentifier(std::string_view identifier)
{
    auto view = findViewByAccessibilityIdentifier(identifier);
    if (!view)
        return Error{"touch: no visible view has the accessibility identifier \"" + std::string(identifier) + "\""};
    return tapView(*view);
}

Result<void> TouchDriver::tapText(std::string_view text)
{
    auto view = findViewByText(text);
    if (!view)
        return Error{"touch: no visible view shows the text \"" + std::string(text) + "\""};
    return tapView(*view);
}

} // namespace nv::ui
