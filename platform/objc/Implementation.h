#pragma once
// Typed method implementations. An IMP is an immutable, shared implementation that
// remembers its C++ signature R(Args...). The body receives the receiver and the
// selector first, as a method does: R body(objc::Object* self, SEL cmd, Args...).
// A call names the signature it expects; a different one throws objc::BadMessage
// instead of reinterpreting arguments.

#include "platform/objc/Selector.h"

#include <memory>
#include <string>
#include <typeinfo>
#include <utility>

namespace objc {

class Class;
class Object;
class Implementation;

using IMP = std::shared_ptr<const Implementation>;

class Implementation {
public:
    virtual ~Implementation() = default;
    Implementation(const Implementation&) = delete;
    Implementation& operator=(const Implementation&) = delete;

    const std::type_info& signature() const { return *m_signature; }
    // Readable form of the signature, e.g. "void (int, double)".
    std::string signatureName() const;

    // An implementation of the same signature that, when called, runs whatever the
    // method resolves to from `cls` at that moment (later replacements included).
    virtual IMP forwarderFrom(const Class* cls) const = 0;

protected:
    explicit Implementation(const std::type_info& signature) : m_signature(&signature) {}

private:
    const std::type_info* m_signature;
};

template <typename Signature>
class TypedImplementation;

template <typename R, typename... Args>
class TypedImplementation<R(Args...)> : public Implementation {
public:
    virtual R invoke(Object* self, SEL cmd, Args... args) const = 0;
    IMP forwarderFrom(const Class* cls) const override;

protected:
    TypedImplementation() : Implementation(typeid(R(Args...))) {}
};

template <typename Signature, typename Body>
class FunctionImplementation;

template <typename R, typename... Args, typename Body>
class FunctionImplementation<R(Args...), Body> final : public TypedImplementation<R(Args...)> {
public:
    explicit FunctionImplementation(Body body) : m_body(std::move(body)) {}
    R invoke(Object* self, SEL cmd, Args... args) const override
    {
        return m_body(self, cmd, std::forward<Args>(args)...);
    }

private:
    Body m_body;
};

// Builds an implementation of the given signature from a callable taking
// (objc::Object* self, SEL cmd, Args...).
template <typename Signature, typename Body>
IMP imp(Body&& body)
{
    return std::make_shared<const FunctionImplementation<Signature, std::decay_t<Body>>>(std::forward<Body>(body));
}

std::string demangledTypeName(const std::type_info& type);

namespace detail {

[[noreturn]] void throwSignatureMismatch(const Object* self, SEL cmd, const Implementation& impl,
                                         const std::type_info& expected);
[[noreturn]] void throwNullImplementation(const Object* self, SEL cmd);

// The implementation `cls` (or its superclasses) answers for `cmd`; throws BadMessage
// naming `self` when nothing does.
const Implementation& resolve(const Class* cls, const Object* self, SEL cmd);

template <typename Signature>
const TypedImplementation<Signature>& checked(const Implementation& impl, const Object* self, SEL cmd)
{
    const std::type_info& expected = typeid(Signature);
    // Pointer equality is the fast path; the name comparison covers type_info
    // objects duplicated across shared libraries.
    if (&impl.signature() != &expected && impl.signature() != expected)
        throwSignatureMismatch(self, cmd, impl, expected);
    return static_cast<const TypedImplementation<Signature>&>(impl);
}

} // namespace detail

template <typename R, typename... Args>
IMP TypedImplementation<R(Args...)>::forwarderFrom(const Class* cls) const
{
    return imp<R(Args...)>([cls](Object* self, SEL cmd, Args... args) -> R {
        const Implementation& target = detail::resolve(cls, self, cmd);
        return detail::checked<R(Args...)>(target, self, cmd).invoke(self, cmd, std::forward<Args>(args)...);
    });
}

} // namespace objc
