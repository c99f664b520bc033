#pragma once
// The base of everything that handles touches: views, view controllers. Touch
// methods are dispatched by selector so subclasses and hooks can take them over;
// by default a responder passes touches on to its next responder.

#include "platform/objc/NSObject.h"
#include "platform/ui/UITouch.h"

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
};

using UITouchesSignature = void(const UITouchSet&, UIEvent*);
