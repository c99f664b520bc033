/*
 * Registers the default responder behaviour as methods found by selector, and gives C++ callers
 * thin wrappers that send those selectors, so a replaced method is reached through them too. The
 * shared state is one weak pointer to the first responder, which becoming first sets and resigning
 * clears.
 */
#include "platform/ui/UIResponder.h"

#include "platform/objc/Message.h"

namespace {

// Views and their responders belong to the main thread.
std::weak_ptr<UIResponder>& firstResponder()
{
    // Being weak, it does not keep a responder alive, and a destroyed one reads as no first
    // responder.
    static std::weak_ptr<UIResponder> responder;
    return responder;
}

} // namespace

void UIResponder::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::canBecomeFirstResponder, [](objc::Object*, SEL) { return false; });
    cls->addMethod(sel::becomeFirstResponder, [](objc::Object* self, SEL) {
        auto* responder = static_cast<UIResponder*>(self);
        if (responder->isFirstResponder())
            return true;
        // The candidate is asked before the current responder resigns, so its refusal leaves the
        // current one in place.
        if (!responder->canBecomeFirstResponder())
            return false;
        if (auto current = firstResponder().lock(); current && !current->resignFirstResponder())
            return false;
        // The responder must be owned by a shared pointer for this to work.
        firstResponder() = std::static_pointer_cast<UIResponder>(responder->shared_from_this());
        return true;
    });
    cls->addMethod(sel::resignFirstResponder, [](objc::Object* self, SEL) {
        // Resigning while not first changes nothing and still succeeds.
        if (static_cast<UIResponder*>(self)->isFirstResponder())
            firstResponder().reset();
        return true;
    });
    // Each touch method passes the touches on to the next responder.
    for (auto* selector : sel::touchPhases)
        cls->addMethod(*selector, [selector](objc::Object* self, SEL, const UITouchSet& touches, UIEvent* event) {
            // Sending the selector lets the next responder's own override run; with no next
            // responder the touches are dropped.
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

bool UIResponder::canBecomeFirstResponder()
{
    return objc::send(this, sel::canBecomeFirstResponder);
}

bool UIResponder::becomeFirstResponder()
{
    return objc::send(this, sel::becomeFirstResponder);
}

bool UIResponder::resignFirstResponder()
{
    return objc::send(this, sel::resignFirstResponder);
}

bool UIResponder::isFirstResponder() const
{
    // An empty or expired pointer locks to null, which never equals this.
    return firstResponder().lock().get() == this;
}

std::shared_ptr<UIResponder> UIResponder::currentFirstResponder()
{
    return firstResponder().lock();
}
