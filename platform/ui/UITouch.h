#pragma once
// A finger on the screen and the event that carries it. A touch belongs to the
// window and the view it first landed on for its whole life; its location is kept
// in window coordinates and converted on request.

#include "platform/graphics/Geometry.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <vector>

class UIView;
class UIWindow;
class UIGestureRecognizer;

enum class UITouchPhase : long { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Cancelled = 4 };

class UITouch : public NSObject {
    NV_OBJC_CLASS(UITouch, NSObject)
public:
    UITouchPhase phase() const { return m_phase; }
    // Seconds on the process clock.
    double timestamp() const { return m_timestamp; }
    // Taps in quick succession at about the same place count up: 2 for a double tap.
    long tapCount() const { return m_tapCount; }
    std::shared_ptr<UIView> view() const { return m_view.lock(); }
    std::shared_ptr<UIWindow> window() const { return m_window.lock(); }

    // The location in the coordinates of `view` (the window's when view is null).
    CGPoint locationInView(const UIView* view) const;
    CGPoint previousLocationInView(const UIView* view) const;

    // Used by the touch delivery.
    void begin(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint location,
               double timestamp, long tapCount);
    void moveTo(CGPoint location, double timestamp, UITouchPhase phase);
    CGPoint windowLocation() const { return m_location; }

private:
    CGPoint convert(CGPoint windowPoint, const UIView* view) const;

    UITouchPhase m_phase = UITouchPhase::Began;
    double m_timestamp = 0;
    long m_tapCount = 1;
    std::weak_ptr<UIView> m_view;
    std::weak_ptr<UIWindow> m_window;
    CGPoint m_location;
    CGPoint m_previousLocation;
};

using UITouchSet = std::vector<std::shared_ptr<UITouch>>;

class UIEvent : public NSObject {
    NV_OBJC_CLASS(UIEvent, NSObject)
public:
    const UITouchSet& allTouches() const { return m_touches; }
    void setAllTouches(UITouchSet touches) { m_touches = std::move(touches); }
    double timestamp() const { return m_timestamp; }
    void setTimestamp(double timestamp) { m_timestamp = timestamp; }

private:
    UITouchSet m_touches;
    double m_timestamp = 0;
};
