#pragma once
// Controls: views that turn touches into actions. A control tracks a touch that
// lands on it (highlighted while the finger is over it) and sends the actions
// registered for each event: touch down, touch up inside or outside, cancel, value
// changed (for the switches and sliders built on it).

#include "platform/objc/Message.h"
#include "platform/ui/UIView.h"

#include <functional>
#include <memory>
#include <vector>

enum UIControlEvents : unsigned long {
    UIControlEventTouchDown = 1ul << 0,
    UIControlEventTouchDownRepeat = 1ul << 1,
    UIControlEventTouchDragInside = 1ul << 2,
    UIControlEventTouchDragOutside = 1ul << 3,
    UIControlEventTouchDragEnter = 1ul << 4,
    UIControlEventTouchDragExit = 1ul << 5,
    UIControlEventTouchUpInside = 1ul << 6,
    UIControlEventTouchUpOutside = 1ul << 7,
    UIControlEventTouchCancel = 1ul << 8,
    UIControlEventValueChanged = 1ul << 12,
    UIControlEventPrimaryActionTriggered = 1ul << 13,
    UIControlEventAllEvents = 0xffffffffUL,
};

enum UIControlState : unsigned long {
    UIControlStateNormal = 0,
    UIControlStateHighlighted = 1ul << 0,
    UIControlStateDisabled = 1ul << 1,
    UIControlStateSelected = 1ul << 2,
};

namespace sel {
// Tracking: "begin" decides whether the control follows the touch, "continue"
// whether it keeps following it; subclasses (sliders) and hooks take them over.
inline constinit objc::TypedSelector<bool(UITouch*, UIEvent*)> beginTrackingWithTouch_withEvent{
    "beginTrackingWithTouch:withEvent:"};
inline constinit objc::TypedSelector<bool(UITouch*, UIEvent*)> continueTrackingWithTouch_withEvent{
    "continueTrackingWithTouch:withEvent:"};
inline constinit objc::TypedSelector<void(UITouch*, UIEvent*)> endTrackingWithTouch_withEvent{
    "endTrackingWithTouch:withEvent:"};
inline constinit objc::TypedSelector<void(UIEvent*)> cancelTrackingWithEvent{"cancelTrackingWithEvent:"};
} // namespace sel

// Where a control puts its content across its width (a button's title and image).
enum class UIControlContentHorizontalAlignment : long { Center = 0, Left = 1, Right = 2, Fill = 3 };

class UIControl : public UIView {
    NV_OBJC_CLASS(UIControl, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // Points around the bounds where a dragged finger still counts as inside.
    static constexpr CGFloat kTouchSlop = 70;

    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    bool isTracking() const { return m_tracking; }
    unsigned long state() const;

    UIControlContentHorizontalAlignment contentHorizontalAlignment() const { return m_contentHorizontalAlignment; }
    void setContentHorizontalAlignment(UIControlContentHorizontalAlignment alignment)
    {
        m_contentHorizontalAlignment = alignment;
        setNeedsLayout();
    }

    // Target-action: the action ("buttonTapped:" with the control as its argument,
    // or "buttonTapped") is sent to the target, held weakly; a null target sends it
    // to the first responder up the chain from the control that answers it.
    void addTarget(const id& target, SEL action, unsigned long events);
    void removeTarget(const objc::Object* target, SEL action, unsigned long events);
    // A C++ action for the events.
    void addAction(std::function<void(UIControl&)> action, unsigned long events);
    void sendActionsForControlEvents(unsigned long events);

    // A single tap belongs to the control, not to tap recognizers of its ancestors.
    bool gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const override;

protected:
    // Called after enabled, selected or highlighted changed.
    virtual void stateDidChange() {}

private:
    struct Target {
        bool hasTarget;
        std::weak_ptr<objc::Object> target;
        SEL action;
        unsigned long events;
    };
    struct Action {
        std::function<void(UIControl&)> action;
        unsigned long events;
    };

    void sendAction(SEL action, const Target& target);
    bool isInsideTrackingArea(CGPoint point) const;
    void trackTouch(const UITouchSet& touches, UIEvent* event, int phase);

    UIControlContentHorizontalAlignment m_contentHorizontalAlignment = UIControlContentHorizontalAlignment::Center;
    bool m_enabled = true;
    bool m_selected = false;
    bool m_highlighted = false;
    bool m_tracking = false;
    bool m_wasInside = false;
    std::vector<Target> m_targets;
    std::vector<Action> m_actions;
};
