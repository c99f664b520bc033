#include "platform/ui/UIResponder.h"

#include "platform/objc/Message.h"

void UIResponder::registerMethods(objc::Class* cls)
{
    // Each touch method passes the touches on to the next responder.
    for (auto* selector : sel::touchPhases)
        cls->addMethod(*selector, [selector](objc::Object* self, SEL, const UITouchSet& touches, UIEvent* event) {
            if (UIResponder* next = static_cast<UIResponder*>(self)->nextResponder())
                objc::send(next, *selector, touches, event);
        });
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    objc::send(this, sel::touchesBegan_withEvent, touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    objc::send(this, sel::touchesMoved_withEvent, touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    objc::send(this, sel::touchesEnded_withEvent, touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    objc::send(this, sel::touchesCancelled_withEvent, touches, event);
}
