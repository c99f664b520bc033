#pragma once
// The base of everything that handles touches: views, view controllers. Touch
// methods are dispatched by selector so subclasses and hooks can take them over;
// by default a responder passes touches on to its next responder.

#include "platform/objc/NSObject.h"
#include "platform/ui/UITouch.h"

using UITouchesSignature = void(const UITouchSet&, UIEvent*);

namespace sel {
inline constinit objc::TypedSelector<UITouchesSignature> touchesBegan_withEvent{"touchesBegan:withEvent:"};
inline constinit objc::TypedSelector<UITouchesSignature> touchesMoved_withEvent{"touchesMoved:withEvent:"};
inline constinit objc::TypedSelector<UITouchesSignature> touchesEnded_withEvent{"touchesEnded:withEvent:"};
inline constinit objc::TypedSelector<UITouchesSignature> touchesCancelled_withEvent{"touchesCancelled:withEvent:"};
// The four in the order of a touch's phases (began, moved, ended, cancelled).
inline constexpr objc::TypedSelector<UITouchesSignature>* touchPhases[] = {
    &touchesBegan_withEvent, &touchesMoved_withEvent, &touchesEnded_withEvent, &touchesCancelled_withEvent};
inline constinit objc::TypedSelector<bool()> canBecomeFirstResponder{"canBecomeFirstResponder"};
inline constinit objc::TypedSelector<bool()> becomeFirstResponder{"becomeFirstResponder"};
inline constinit objc::TypedSelector<bool()> resignFirstResponder{"resignFirstResponder"};
} // namespace sel

class UIResponder : public NSObject {
    NV_OBJC_CLASS(UIResponder, NSObject)
public:
    static void registerMethods(objc::Class* cls);

    // The responder that gets what this one does not handle.
    virtual UIResponder* nextResponder() const { return nullptr; }

    void touchesBegan(const UITouchSet& touches, UIEvent* event);
    void touchesMoved(const UITouchSet& touches, UIEvent* event);
    void touchesEnded(const UITouchSet& touches, UIEvent* event);
    void touchesCancelled(const UITouchSet& touches, UIEvent* event);

    // The first responder receives what is typed. One responder of the process is
    // first at a time; becoming first asks the current one to resign, and either
    // may refuse (false).
    bool canBecomeFirstResponder();
    bool becomeFirstResponder();
    bool resignFirstResponder();
    bool isFirstResponder() const;
    static std::shared_ptr<UIResponder> currentFirstResponder();
};
