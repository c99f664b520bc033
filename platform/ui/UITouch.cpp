/*
 * Keeps the last two positions of a touch: begin sets both to the same point, and moveTo shifts
 * the current one into the previous before storing the new one.
 */
#include "platform/ui/UITouch.h"

#include "platform/ui/UIWindow.h"

void UITouch::begin(const std::shared_ptr<UIWindow>& window, const std::shared_ptr<UIView>& view, CGPoint location,
                    double timestamp, long tapCount)
{
    m_window = window;
    m_view = view;
    m_location = m_previousLocation = location;
    m_timestamp = timestamp;
    m_tapCount = tapCount;
    m_phase = UITouchPhase::Began;
}

void UITouch::moveTo(CGPoint location, double timestamp, UITouchPhase phase)
{
    m_previousLocation = m_location;
    m_location = location;
    m_timestamp = timestamp;
    m_phase = phase;
}

CGPoint UITouch::convert(CGPoint windowPoint, const UIView* view) const
{
    auto window = m_window.lock();
    // Without a view, or once the weakly held window is gone, the point is returned in window
    // coordinates.
    if (!view || !window)
        return windowPoint;
    return view->convertPointFromView(windowPoint, window.get());
}

CGPoint UITouch::locationInView(const UIView* view) const
{
    return convert(m_location, view);
}

CGPoint UITouch::previousLocationInView(const UIView* view) const
{
    return convert(m_previousLocation, view);
}
