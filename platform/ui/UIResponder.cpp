#include "platform/ui/UIResponder.h"

#include "platform/objc/Message.h"

namespace {

const char* const kTouchSelectors[] = {"touchesBegan:withEvent:", "touchesMoved:withEvent:", "touchesEnded:withEvent:",
                                       "touchesCancelled:withEvent:"};

SEL touchSelector(int phase)
{
    static const SEL selectors[] = {sel_registerName(kTouchSelectors[0]), sel_registerName(kTouchSelectors[1]),
                                    sel_registerName(kTouchSelectors[2]), sel_registerName(kTouchSelectors[3])};
    return selectors[phase];
}

} // namespace

void UIResponder::registerMethods(objc::Class* cls)
{
    // Each touch method passes the touches on to the next responder.
    for (int phase = 0; phase < 4; ++phase)
        cls->addMethod(touchSelector(phase),
                       objc::imp<UITouchesSignature>([](objc::Object* self, SEL cmd, const UITouchSet& touches, UIEvent* event) {
                           if (UIResponder* next = static_cast<UIResponder*>(self)->nextResponder())
                               objc::send<UITouchesSignature>(next, cmd, touches, event);
                       }),
                       "v@:@@");
}

void UIResponder::touchesBegan(const UITouchSet& touches, UIEvent* event)
{
    objc::send<UITouchesSignature>(this, touchSelector(0), touches, event);
}

void UIResponder::touchesMoved(const UITouchSet& touches, UIEvent* event)
{
    objc::send<UITouchesSignature>(this, touchSelector(1), touches, event);
}

void UIResponder::touchesEnded(const UITouchSet& touches, UIEvent* event)
{
    objc::send<UITouchesSignature>(this, touchSelector(2), touches, event);
}

void UIResponder::touchesCancelled(const UITouchSet& touches, UIEvent* event)
{
    objc::send<UITouchesSignature>(this, touchSelector(3), touches, event);
}
