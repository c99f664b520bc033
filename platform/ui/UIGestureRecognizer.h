#pragma once
// Gesture recognizers: attached to a view, they watch the touches that land on the
// view or its descendants and turn them into one gesture. A discrete recognizer
// (tap) goes from possible to recognized or failed; a continuous one (pan) from
// possible to began, changed and ended, or cancelled or failed. Actions run at
// recognition and at every step of a continuous gesture. The touch delivery
// (TouchDelivery) feeds the touches, makes recognizers of one touch exclusive and
// resets them once their touches are over.

#include "platform/dispatch/Clock.h"
#include "platform/graphics/Geometry.h"
#include "platform/objc/Message.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/UITouch.h"

#include <functional>
#include <memory>
#include <vector>

class UIView;
class UIGestureRecognizer;

namespace sel {
// Optional delegate methods of a gesture recognizer.
inline constinit objc::TypedSelector<bool(UIGestureRecognizer*)> gestureRecognizerShouldBegin{"gestureRecognizerShouldBegin:"};
inline constinit objc::TypedSelector<bool(UIGestureRecognizer*, UITouch*)> gestureRecognizer_shouldReceiveTouch{
    "gestureRecognizer:shouldReceiveTouch:"};
inline constinit objc::TypedSelector<bool(UIGestureRecognizer*, UIGestureRecognizer*)>
    gestureRecognizer_shouldRecognizeSimultaneouslyWithGestureRecognizer{
        "gestureRecognizer:shouldRecognizeSimultaneouslyWithGestureRecognizer:"};
} // namespace sel

enum class UIGestureRecognizerState : long {
    Possible = 0,
    Began = 1,
    Changed = 2,
    Ended = 3,
    Cancelled = 4,
    Failed = 5,
    Recognized = Ended,
};

class UIGestureRecognizer : public NSObject {
    NV_OBJC_CLASS(UIGestureRecognizer, NSObject)
public:
    // initWithTarget:action: — the action ("handleTap:" with the recognizer as its
    // argument, or "handleTap" without) is sent to the target, held weakly.
    template <typename T>
    static std::shared_ptr<T> createWithTarget(const id& target, SEL action)
    {
        auto recognizer = objc::make<T>();
        recognizer->addTarget(target, action);
        return recognizer;
    }

    void addTarget(const id& target, SEL action);
    void removeTarget(const objc::Object* target, SEL action);
    // A C++ action, run like the targets' actions.
    void addAction(std::function<void(UIGestureRecognizer&)> action);

    UIGestureRecognizerState state() const { return m_state; }
    std::shared_ptr<UIView> view() const { return m_view.lock(); }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    // Whether the touches of a recognized gesture are taken from the view (it gets
    // them cancelled).
    bool cancelsTouchesInView() const { return m_cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { m_cancelsTouchesInView = cancels; }

    // Where the gesture is: the centre of its current touches (the last one's place
    // once they are lifted), in the view's coordinates.
    CGPoint locationInView(const UIView* view) const;
    long numberOfTouches() const { return static_cast<long>(m_touches.size()); }

    // The delegate (held weakly) may keep touches from the recognizer, keep it from
    // beginning, and let it recognize together with another recognizer of the touch.
    std::shared_ptr<objc::Object> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<objc::Object>& delegate) { m_delegate = delegate; }
    bool shouldReceiveTouch(UITouch* touch);
    bool delegateAllowsBegin();
    // Whether either recognizer's delegate lets the two recognize at once.
    bool recognizesSimultaneouslyWith(UIGestureRecognizer& other);

    // Whether it is discrete (recognized in one step).
    virtual bool isDiscrete() const { return true; }

    // Fed by the touch delivery.
    virtual void touchesBegan(const UITouchSet& touches, UIEvent* event);
    virtual void touchesMoved(const UITouchSet& touches, UIEvent* event);
    virtual void touchesEnded(const UITouchSet& touches, UIEvent* event);
    virtual void touchesCancelled(const UITouchSet& touches, UIEvent* event);
    // Back to possible after a gesture (or a failure) is over.
    virtual void reset();

    // Used by the touch delivery and by UIView.
    void sendActions();
    void forceState(UIGestureRecognizerState state) { m_state = state; }
    void attachToView(const std::shared_ptr<UIView>& view) { m_view = view; }
    bool isFinished() const
    {
        return m_state == UIGestureRecognizerState::Ended || m_state == UIGestureRecognizerState::Cancelled
            || m_state == UIGestureRecognizerState::Failed;
    }

protected:
    void setState(UIGestureRecognizerState state) { m_state = state; }
    const UITouchSet& activeTouches() const { return m_touches; }
    static double secondsNow();

private:
    struct Target {
        std::weak_ptr<objc::Object> target;
        SEL action;
    };

    UIGestureRecognizerState m_state = UIGestureRecognizerState::Possible;
    std::weak_ptr<UIView> m_view;
    bool m_enabled = true;
    bool m_cancelsTouchesInView = true;
    std::vector<Target> m_targets;
    std::vector<std::function<void(UIGestureRecognizer&)>> m_actions;
    std::weak_ptr<objc::Object> m_delegate;
    UITouchSet m_touches;
    CGPoint m_lastWindowLocation;
    std::weak_ptr<UIWindow> m_lastWindow;
};

// A tap: numberOfTapsRequired taps in quick succession, each by
// numberOfTouchesRequired fingers that do not move far.
class UITapGestureRecognizer : public UIGestureRecognizer {
    NV_OBJC_CLASS(UITapGestureRecognizer, UIGestureRecognizer)
public:
    static constexpr double kMaximumTapDuration = 0.75;  // seconds a finger may stay down
    static constexpr double kMaximumTapInterval = 0.35;  // seconds between taps
    static constexpr CGFloat kAllowableMovement = 10;    // points a finger may move
    static constexpr CGFloat kMaximumTapDistance = 45;   // points between taps

    long numberOfTapsRequired() const { return m_tapsRequired; }
    void setNumberOfTapsRequired(long taps) { m_tapsRequired = taps < 1 ? 1 : taps; }
    long numberOfTouchesRequired() const { return m_touchesRequired; }
    void setNumberOfTouchesRequired(long touches) { m_touchesRequired = touches < 1 ? 1 : touches; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    long m_tapsRequired = 1;
    long m_touchesRequired = 1;
    long m_tapsSoFar = 0;
    long m_touchesDown = 0;
    long m_mostTouches = 0;
    double m_downTime = 0;
    double m_lastTapTime = 0;
    CGPoint m_downLocation;
    CGPoint m_firstTapLocation;
};

// A drag: begins once the fingers have moved 10 points, reports the translation
// from where they went down, ends when they are lifted.
class UIPanGestureRecognizer : public UIGestureRecognizer {
    NV_OBJC_CLASS(UIPanGestureRecognizer, UIGestureRecognizer)
public:
    static constexpr CGFloat kHysteresis = 10;

    bool isDiscrete() const override { return false; }

    long minimumNumberOfTouches() const { return m_minimumTouches; }
    void setMinimumNumberOfTouches(long touches) { m_minimumTouches = touches; }
    long maximumNumberOfTouches() const { return m_maximumTouches; }
    void setMaximumNumberOfTouches(long touches) { m_maximumTouches = touches; }

    // The movement since the gesture's start, in the view's coordinates.
    CGPoint translationInView(const UIView* view) const;
    void setTranslation(CGPoint translation, const UIView* view);
    // Points per second in the view's coordinates, from the latest movement.
    CGPoint velocityInView(const UIView* view) const;

    void touchesBegan(const UITouchSet& touches, UIEvent* event) override;
    void touchesMoved(const UITouchSet& touches, UIEvent* event) override;
    void touchesEnded(const UITouchSet& touches, UIEvent* event) override;
    void touchesCancelled(const UITouchSet& touches, UIEvent* event) override;
    void reset() override;

private:
    CGPoint windowPoint(CGPoint point, const UIView* view) const;

    long m_minimumTouches = 1;
    long m_maximumTouches = 1000;
    CGPoint m_start;        // window coordinates
    CGPoint m_current;
    CGPoint m_previous;
    double m_currentTime = 0;
    double m_previousTime = 0;
};
