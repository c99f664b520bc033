/*
 * Turns the touches delivered to a control into control events and sends them to the registered
 * targets and C++ actions. The four touch-phase methods lead into trackTouch, which updates the
 * highlight and consults the tracking methods by message, so a subclass can replace them. It
 * passes event bits to sendActionsForControlEvents, which picks the entries whose mask overlaps
 * them and hands selector entries to sendAction. m_tracking links the phases: the touch-down sets
 * it, and later phases send events only while it is true.
 */
#include "platform/ui/UIControl.h"

#include "platform/ui/UIGestureRecognizer.h"

#include <string_view>

void UIControl::registerMethods(objc::Class* cls)
{
    // The index is captured by value and must agree with the cases in trackTouch: 0 began, 1
    // moved, 2 ended, and 3 falls to the default, cancelled.
    for (int phase = 0; phase < 4; ++phase)
        cls->addMethod(*sel::touchPhases[phase], [phase](objc::Object* self, SEL, const UITouchSet& touches, UIEvent* event) {
            static_cast<UIControl*>(self)->trackTouch(touches, event, phase);
        });
    // The defaults accept the touch and keep following it; an override that returns false clears
    // m_tracking.
    cls->addMethod(sel::beginTrackingWithTouch_withEvent, [](objc::Object*, SEL, UITouch*, UIEvent*) { return true; });
    cls->addMethod(sel::continueTrackingWithTouch_withEvent, [](objc::Object*, SEL, UITouch*, UIEvent*) { return true; });
    cls->addMethod(sel::endTrackingWithTouch_withEvent, [](objc::Object*, SEL, UITouch*, UIEvent*) {});
    cls->addMethod(sel::cancelTrackingWithEvent, [](objc::Object*, SEL, UIEvent*) {});
}

void UIControl::setEnabled(bool enabled)
{
    if (m_enabled == enabled)
        return;
    m_enabled = enabled;
    stateDidChange();
}

void UIControl::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    stateDidChange();
}

void UIControl::setHighlighted(bool highlighted)
{
    // trackTouch calls this on each tracked move, so the check keeps stateDidChange to real
    // changes.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    stateDidChange();
}

unsigned long UIControl::state() const
{
    // Normal is 0, so the flags simply add up: highlighted and selected gives 1 | 4 = 5.
    unsigned long state = UIControlStateNormal;
    if (m_highlighted)
        state |= UIControlStateHighlighted;
    if (!m_enabled)
        state |= UIControlStateDisabled;
    if (m_selected)
        state |= UIControlStateSelected;
    return state;
}

void UIControl::addTarget(const id& target, SEL action, unsigned long events)
{
    // hasTarget records whether a target was given, because an expired weak pointer later looks
    // the same as a null one.
    if (action && events)
        m_targets.push_back({target != nullptr, target, action, events});
}

void UIControl::removeTarget(const objc::Object* target, SEL action, unsigned long events)
{
    // A null target or action matches any entry. Only the given bits are cleared: an entry for
    // touch down and touch up inside (0x41) loses 0x40 and stays with 0x01.
    for (Target& t : m_targets)
        if ((!target || t.target.lock().get() == target) && (!action || t.action == action))
            t.events &= ~events;
    std::erase_if(m_targets, [](const Target& t) { return t.events == 0; });
}

void UIControl::addAction(std::function<void(UIControl&)> action, unsigned long events)
{
    if (action && events)
        m_actions.push_back({std::move(action), events});
}

void UIControl::sendAction(SEL action, const Target& t)
{
    id receiver = t.target.lock();
    if (t.hasTarget && !receiver)
        return; // the target is gone
    if (!t.hasTarget) {
        // The search starts at the control itself, so a control that answers the action receives
        // it before its ancestors.
        for (UIResponder* r = this; r; r = r->nextResponder())
            if (objc::respondsToSelector(r, action)) {
                receiver = r->shared_from_this();
                break;
            }
        if (!receiver)
            return;
    }
    // A trailing colon means the method takes an argument, and the call signature must match that.
    std::string_view name = sel_getName(action);
    if (!name.empty() && name.back() == ':')
        objc::send<void(id)>(receiver, action, shared_from_this());
    else
        objc::send<void()>(receiver, action);
}

void UIControl::sendActionsForControlEvents(unsigned long events)
{
    // A handler may release the control or change its registrations. The extra reference and the
    // copied lists keep the loops valid; an entry removed by a handler still runs in this round.
    auto keepAlive = shared_from_this();
    auto targets = m_targets;
    // One entry runs once per call, even if several of its bits match.
    for (const Target& t : targets)
        if (t.events & events)
            sendAction(t.action, t);
    auto actions = m_actions;
    for (const Action& a : actions)
        if (a.events & events)
            a.action(*this);
}

bool UIControl::isInsideTrackingArea(CGPoint point) const
{
    // A negative inset enlarges the rectangle: bounds of 100 by 40 at the origin accept x from -70
    // to 170 and y from -70 to 110.
    return CGRectContainsPoint(CGRectInset(bounds(), -kTouchSlop, -kTouchSlop), point);
}

void UIControl::trackTouch(const UITouchSet& touches, UIEvent* event, int phase)
{
    if (touches.empty() || !m_enabled)
        return;
    auto keepAlive = shared_from_this();
    UITouch* touch = touches.front().get();
    CGPoint point = touch->locationInView(this);
    bool inside = isInsideTrackingArea(point);
    switch (phase) {
    case 0: // began
        // The touch-down counts as inside, so a first move beyond the slop sends a drag exit.
        m_wasInside = true;
        setHighlighted(true);
        // Sent before tracking is asked for, so touch down goes out even if the begin method
        // refuses the touch.
        sendActionsForControlEvents(touch->tapCount() > 1 ? UIControlEventTouchDown | UIControlEventTouchDownRepeat
                                                          : UIControlEventTouchDown);
        m_tracking = objc::send(this, sel::beginTrackingWithTouch_withEvent, touch, event);
        break;
    case 1: // moved
        if (!m_tracking)
            return;
        setHighlighted(inside);
        // The crossing event precedes the plain drag event of the same move, and m_wasInside
        // changes only after both.
        if (inside != m_wasInside)
            sendActionsForControlEvents(inside ? UIControlEventTouchDragEnter : UIControlEventTouchDragExit);
        sendActionsForControlEvents(inside ? UIControlEventTouchDragInside : UIControlEventTouchDragOutside);
        m_wasInside = inside;
        m_tracking = objc::send(this, sel::continueTrackingWithTouch_withEvent, touch, event);
        break;
    case 2: // ended
        // Cleared before the tracking check, because the touch-down highlights the control even
        // when tracking is then refused.
        setHighlighted(false);
        if (!m_tracking)
            return;
        // Cleared first, so the end method and the actions already see isTracking() as false.
        m_tracking = false;
        objc::send(this, sel::endTrackingWithTouch_withEvent, touch, event);
        sendActionsForControlEvents(inside ? UIControlEventTouchUpInside | UIControlEventPrimaryActionTriggered
                                           : UIControlEventTouchUpOutside);
        break;
    default: // cancelled
        setHighlighted(false);
        if (!m_tracking)
            return;
        m_tracking = false;
        objc::send(this, sel::cancelTrackingWithEvent, event);
        sendActionsForControlEvents(UIControlEventTouchCancel);
        break;
    }
}

bool UIControl::gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const
{
    if (recognizer.view().get() == this || !m_enabled)
        return true;
    // Only a one-tap, one-finger recognizer on another view is held back; a double tap or a pan
    // may still begin.
    auto* tap = dynamic_cast<const UITapGestureRecognizer*>(&recognizer);
    return !(tap && tap->numberOfTapsRequired() == 1 && tap->numberOfTouchesRequired() == 1);
}
