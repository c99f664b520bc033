/*
 * Implements the shared part of gesture recognizers and the tap and pan state machines. The base
 * class keeps the list of active touches and the last window location, and each subclass calls it
 * first in its touch methods, then moves its own state on. A state change is only stored here; the
 * actions run when sendActions is called. Positions are kept in window coordinates and converted
 * to a view's coordinates on request. After a gesture, reset must run before the recognizer can
 * start another, since both subclasses begin only from the possible state.
 */
#include "platform/ui/UIGestureRecognizer.h"

#include "platform/ui/UIView.h"
#include "platform/ui/UIWindow.h"

#include <algorithm>
#include <cmath>

namespace {

CGFloat distance(CGPoint a, CGPoint b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

// UIGestureRecognizer -------------------------------------------------------------

void UIGestureRecognizer::addTarget(const id& target, SEL action)
{
    if (action)
        m_targets.push_back({target, action});
}

void UIGestureRecognizer::removeTarget(const objc::Object* target, SEL action)
{
    // Null acts as a wildcard for either argument, so two nulls remove every target; the C++
    // actions stay.
    std::erase_if(m_targets, [&](const Target& t) {
        return (!target || t.target.lock().get() == target) && (!action || t.action == action);
    });
}

void UIGestureRecognizer::addAction(std::function<void(UIGestureRecognizer&)> action)
{
    m_actions.push_back(std::move(action));
}

void UIGestureRecognizer::sendActions()
{
    // An action may drop the recognizer or edit its lists, so the call holds a reference and walks
    // copies.
    auto keepAlive = shared_from_this();
    auto targets = m_targets;
    for (const Target& t : targets) {
        // Locking keeps the target alive during its call; one that has gone is skipped.
        auto target = t.target.lock();
        if (!target)
            continue;
        // The trailing colon tells whether the method expects the recognizer as its argument.
        std::string_view name = sel_getName(t.action);
        if (!name.empty() && name.back() == ':')
            objc::send<void(id)>(target, t.action, keepAlive);
        else
            objc::send<void()>(target, t.action);
    }
    auto actions = m_actions;
    for (const auto& action : actions)
        action(*this);
}

bool UIGestureRecognizer::shouldReceiveTouch(UITouch* touch)
{
    // No delegate, one that has gone, or one without this optional method all mean yes.
    auto delegate = m_delegate.lock();
    if (!delegate || !objc::respondsToSelector(delegate.get(), sel::gestureRecognizer_shouldReceiveTouch.sel()))
        return true;
    return objc::send(delegate, sel::gestureRecognizer_shouldReceiveTouch, this, touch);
}

bool UIGestureRecognizer::delegateAllowsBegin()
{
    // The default is yes here too. The state is left alone, so acting on a refusal is up to the
    // caller.
    auto delegate = m_delegate.lock();
    if (!delegate || !objc::respondsToSelector(delegate.get(), sel::gestureRecognizerShouldBegin.sel()))
        return true;
    return objc::send(delegate, sel::gestureRecognizerShouldBegin, this);
}

bool UIGestureRecognizer::recognizesSimultaneouslyWith(UIGestureRecognizer& other)
{
    // Here the default is no, and one yes is enough. Each delegate gets its own recognizer as the
    // first argument, and the second is asked only if the first did not agree.
    auto asks = [](UIGestureRecognizer& a, UIGestureRecognizer& b) {
        auto delegate = a.m_delegate.lock();
        return delegate
            && objc::respondsToSelector(delegate.get(), sel::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer.sel())
            && objc::send(delegate, sel::gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer, &a, &b);
    };
    return asks(*this, other) || asks(other, *this);
}

CGPoint UIGestureRecognizer::locationInView(const UIView* view) const
{
    CGPoint sum{0, 0};
    std::shared_ptr<UIWindow> window = m_lastWindow.lock();
    // With no touches left the last known place is used, which also avoids dividing by zero.
    // Otherwise it is the mean: touches at (10, 20) and (30, 40) give (20, 30).
    if (m_touches.empty()) {
        sum = m_lastWindowLocation;
    } else {
        for (const auto& touch : m_touches)
            sum = {sum.x + touch->windowLocation().x, sum.y + touch->windowLocation().y};
        sum = {sum.x / m_touches.size(), sum.y / m_touches.size()};
    }
    // Without a view, or once the window has gone, the result stays in window coordinates.
    if (!view || !window)
        return sum;
    return view->convertPointFromView(sum, window.get());
}

void UIGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent*)
{
    for (const auto& touch : touches) {
        // A touch is listed once, as a duplicate would distort both the finger count and the
        // centre.
        if (std::find(m_touches.begin(), m_touches.end(), touch) == m_touches.end())
            m_touches.push_back(touch);
        m_lastWindowLocation = touch->windowLocation();
        m_lastWindow = touch->window();
    }
}

void UIGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent*)
{
    for (const auto& touch : touches)
        m_lastWindowLocation = touch->windowLocation();
}

void UIGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent*)
{
    for (const auto& touch : touches) {
        // Saved before the touch is dropped, so locationInView still has an answer after the last
        // finger lifts.
        m_lastWindowLocation = touch->windowLocation();
        std::erase(m_touches, touch);
    }
}

void UIGestureRecognizer::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    // The qualified name bypasses virtual dispatch; otherwise a subclass's touchesEnded would run
    // and could complete a cancelled gesture.
    UIGestureRecognizer::touchesEnded(touches, event);
}

void UIGestureRecognizer::reset()
{
    // The last location and window are kept, as are the targets, the delegate and the settings.
    m_state = UIGestureRecognizerState::Possible;
    m_touches.clear();
}

double UIGestureRecognizer::secondsNow()
{
    return std::chrono::duration<double>(nv::now().time_since_epoch()).count();
}

// UITapGestureRecognizer -----------------------------------------------------------

void UITapGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    if (state() != UIGestureRecognizerState::Possible)
        return;
    double now = secondsNow();
    CGPoint location = touches.front()->windowLocation();
    // No finger was down, so this touch opens a new tap, either the first of a series or the next
    // one.
    if (m_touchesDown == 0) {
        // A series whose next tap came too late has already failed: this tap starts
        // a new one. A next tap in time must land near the first.
        if (m_tapsSoFar > 0 && now - m_lastTapTime > kMaximumTapInterval)
            m_tapsSoFar = 0;
        // Measured from the first tap, not the previous one, so drift adds up: taps at x = 0, 30
        // and 60 fail at the third, 60 being over 45.
        if (m_tapsSoFar > 0 && distance(location, m_firstTapLocation) > kMaximumTapDistance) {
            setState(UIGestureRecognizerState::Failed);
            return;
        }
        m_downTime = now;
        m_downLocation = location;
        m_mostTouches = 0;
        if (m_tapsSoFar == 0)
            m_firstTapLocation = location;
    }
    m_touchesDown += static_cast<long>(touches.size());
    // The peak is kept because fingers may land and lift one by one: a two-finger tap can count 1,
    // 2, 1, 0, and only the peak of 2 shows how many took part.
    m_mostTouches = std::max(m_mostTouches, m_touchesDown);
    if (m_touchesDown > m_touchesRequired)
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesMoved(touches, event);
    if (state() != UIGestureRecognizerState::Possible)
        return;
    for (const auto& touch : touches)
        if (distance(touch->windowLocation(), m_downLocation) > kAllowableMovement)
            setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    // Updated before the state check, so the count stays right after a failure too; it is clamped
    // at zero.
    m_touchesDown = std::max<long>(0, m_touchesDown - static_cast<long>(touches.size()));
    if (state() != UIGestureRecognizerState::Possible || m_touchesDown > 0)
        return;
    double now = secondsNow();
    // The time runs from the first finger down to the last one up, so a press of 0.8 seconds fails
    // against the limit of 0.75.
    if (m_mostTouches != m_touchesRequired || now - m_downTime > kMaximumTapDuration) {
        setState(UIGestureRecognizerState::Failed);
        return;
    }
    // With two taps required, the first leaves the count at 1 and the state possible, and the
    // second recognizes. A reset in between would lose the series.
    ++m_tapsSoFar;
    // The allowed interval to the next tap is counted from this lift.
    m_lastTapTime = now;
    if (m_tapsSoFar >= m_tapsRequired)
        setState(UIGestureRecognizerState::Recognized);
}

void UITapGestureRecognizer::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesCancelled(touches, event);
    m_touchesDown = std::max<long>(0, m_touchesDown - static_cast<long>(touches.size()));
    if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UITapGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    // The last tap's time and the first tap's place can stay, since they are read only while this
    // count is above zero.
    m_tapsSoFar = 0;
    m_touchesDown = 0;
    m_mostTouches = 0;
}

// UIPanGestureRecognizer -----------------------------------------------------------

CGPoint UIPanGestureRecognizer::windowPoint(CGPoint point, const UIView* view) const
{
    // Without a view or its window there is nothing to convert from, so the point is taken as
    // window coordinates.
    auto window = view ? view->window() : nullptr;
    return view && window ? view->convertPointToView(point, window.get()) : point;
}

CGPoint UIPanGestureRecognizer::translationInView(const UIView* view) const
{
    if (!view)
        return {m_current.x - m_start.x, m_current.y - m_start.y};
    auto window = view->window();
    // Both ends are converted before subtracting, so the view's offset in the window cancels out.
    CGPoint a = view->convertPointFromView(m_start, window.get());
    CGPoint b = view->convertPointFromView(m_current, window.get());
    return {b.x - a.x, b.y - a.y};
}

void UIPanGestureRecognizer::setTranslation(CGPoint translation, const UIView* view)
{
    // Moves the start so that the current place is `translation` away from it.
    CGPoint here = view ? view->convertPointFromView(m_current, view->window().get()) : m_current;
    // If the finger is at x = 100, a translation of 0 puts the start at 100, and the next reading
    // counts from there; a translation of 20 puts it at 80.
    m_start = windowPoint({here.x - translation.x, here.y - translation.y}, view);
}

CGPoint UIPanGestureRecognizer::velocityInView(const UIView* view) const
{
    // Equal times mean there has been no movement to measure yet, and dividing by them must be
    // avoided. Moving 8 points in 0.016 seconds gives 500 points per second.
    double dt = m_currentTime - m_previousTime;
    if (dt <= 0)
        return {0, 0};
    CGPoint a = m_previous, b = m_current;
    if (view) {
        auto window = view->window();
        a = view->convertPointFromView(a, window.get());
        b = view->convertPointFromView(b, window.get());
    }
    return {(b.x - a.x) / dt, (b.y - a.y) / dt};
}

void UIPanGestureRecognizer::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesBegan(touches, event);
    // The base call has already counted the new touches. Too many fingers fail a pan that has not
    // begun, while a running one goes on with its start unchanged.
    if (numberOfTouches() > m_maximumTouches) {
        if (state() == UIGestureRecognizerState::Possible)
            setState(UIGestureRecognizerState::Failed);
        return;
    }
    if (state() == UIGestureRecognizerState::Possible) {
        // Each touch-down before the pan begins restarts the measurement, so a second finger
        // discards the distance covered so far.
        m_start = m_current = m_previous = touches.front()->windowLocation();
        m_currentTime = m_previousTime = secondsNow();
    }
}

void UIPanGestureRecognizer::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesMoved(touches, event);
    // The old sample is moved aside before the new one overwrites it, so velocityInView compares
    // the latest two.
    m_previous = m_current;
    m_previousTime = m_currentTime;
    m_current = touches.front()->windowLocation();
    m_currentTime = secondsNow();
    switch (state()) {
    case UIGestureRecognizerState::Possible:
        // The distance must exceed 10 points; exactly 10 is not enough. The start stays put, so a
        // pan that begins at 12 points reports a translation of 12.
        if (numberOfTouches() >= m_minimumTouches && distance(m_current, m_start) > kHysteresis)
            setState(UIGestureRecognizerState::Began);
        break;
    case UIGestureRecognizerState::Began:
    case UIGestureRecognizerState::Changed:
        setState(UIGestureRecognizerState::Changed);
        break;
    default:
        break;
    }
}

void UIPanGestureRecognizer::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesEnded(touches, event);
    // Takes the place of lifting into the final translation.
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        m_current = touches.front()->windowLocation();
    // The pan goes on until its last finger is lifted.
    if (numberOfTouches() > 0)
        return;
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Ended);
    else if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    UIGestureRecognizer::touchesCancelled(touches, event);
    // Unlike a lift, one cancelled touch ends the pan even if other fingers remain.
    if (state() == UIGestureRecognizerState::Began || state() == UIGestureRecognizerState::Changed)
        setState(UIGestureRecognizerState::Cancelled);
    else if (state() == UIGestureRecognizerState::Possible)
        setState(UIGestureRecognizerState::Failed);
}

void UIPanGestureRecognizer::reset()
{
    UIGestureRecognizer::reset();
    m_start = m_current = m_previous = CGPointZero;
    // Equal times make velocityInView return zero until a new movement is measured.
    m_currentTime = m_previousTime = 0;
}
