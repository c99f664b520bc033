#pragma once
// Message dispatch. The signature comes from the method's typed selector (or, for a
// selector known only at run time, is named at the call) and must equal the
// implementation's; otherwise, and for a selector the receiver does not answer, the
// call throws objc::BadMessage. A message to a null receiver does nothing and
// returns a value-initialised result, as messages to nil do on the platform.
//
//   objc::send(view, sel::setAlpha, 0.5);
//   objc::send<void(double)>(view, sel_registerName(text), 0.5);

#include "platform/objc/BadMessage.h"
#include "platform/objc/Implementation.h"
#include "platform/objc/Object.h"
#include "platform/objc/TypedSelector.h"

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace objc {

template <typename Signature>
struct Messenger;

template <typename R, typename... Args>
struct Messenger<R(Args...)> {
    static R nilResult()
    {
        if constexpr (!std::is_void_v<R>)
            return R{};
    }

    static R send(const Object* self, SEL sel, Args... args)
    {
        if (!self)
            return nilResult();
        const Implementation& impl = detail::resolve(self->isa(), self, sel);
        return detail::checked<R(Args...)>(impl, self, sel)
            .invoke(const_cast<Object*>(self), sel, std::forward<Args>(args)...);
    }

    // Runs what the superclass of `current` answers: `current` is the class whose
    // implementation makes the call, not the receiver's class.
    static R sendSuper(const Class* current, const Object* self, SEL sel, Args... args)
    {
        if (!self)
            return nilResult();
        const Implementation& impl = detail::resolve(current ? current->superclass() : nullptr, self, sel);
        return detail::checked<R(Args...)>(impl, self, sel)
            .invoke(const_cast<Object*>(self), sel, std::forward<Args>(args)...);
    }

    static R call(const IMP& imp, const Object* self, SEL sel, Args... args)
    {
        if (!imp)
            detail::throwNullImplementation(self, sel);
        return detail::checked<R(Args...)>(*imp, self, sel)
            .invoke(const_cast<Object*>(self), sel, std::forward<Args>(args)...);
    }
};

template <typename Signature, typename... A>
decltype(auto) send(const Object* self, SEL sel, A&&... args)
{
    return Messenger<Signature>::send(self, sel, std::forward<A>(args)...);
}

template <typename Signature, typename T, typename... A>
decltype(auto) send(const std::shared_ptr<T>& self, SEL sel, A&&... args)
{
    return Messenger<Signature>::send(self.get(), sel, std::forward<A>(args)...);
}

template <typename Signature, typename... A>
decltype(auto) sendSuper(const Class* current, const Object* self, SEL sel, A&&... args)
{
    return Messenger<Signature>::sendSuper(current, self, sel, std::forward<A>(args)...);
}

// Calls an implementation directly, e.g. the previous one handed back by a hook.
template <typename Signature, typename... A>
decltype(auto) call(const IMP& imp, const Object* self, SEL sel, A&&... args)
{
    return Messenger<Signature>::call(imp, self, sel, std::forward<A>(args)...);
}

// The same through a typed selector, whose signature the call takes.
template <typename R, typename... Args, typename... A>
R send(const Object* self, const TypedSelector<R(Args...)>& sel, A&&... args)
{
    return Messenger<R(Args...)>::send(self, sel.sel(), std::forward<A>(args)...);
}

template <typename R, typename... Args, typename T, typename... A>
R send(const std::shared_ptr<T>& self, const TypedSelector<R(Args...)>& sel, A&&... args)
{
    return Messenger<R(Args...)>::send(self.get(), sel.sel(), std::forward<A>(args)...);
}

template <typename R, typename... Args, typename... A>
R sendSuper(const Class* current, const Object* self, const TypedSelector<R(Args...)>& sel, A&&... args)
{
    return Messenger<R(Args...)>::sendSuper(current, self, sel.sel(), std::forward<A>(args)...);
}

template <typename R, typename... Args, typename... A>
R call(const IMP& imp, const Object* self, const TypedSelector<R(Args...)>& sel, A&&... args)
{
    return Messenger<R(Args...)>::call(imp, self, sel.sel(), std::forward<A>(args)...);
}

bool respondsToSelector(const Object* obj, SEL sel);
inline bool respondsToSelector(const std::shared_ptr<const Object>& obj, SEL sel)
{
    return respondsToSelector(obj.get(), sel);
}

// The object's "description" ("<UIView: 0x55d0c3a1b2c0>" unless the class
// overrides it); "(null)" for nullptr.
std::string description(const Object* obj);
inline std::string description(const std::shared_ptr<const Object>& obj)
{
    return description(obj.get());
}

} // namespace objc
