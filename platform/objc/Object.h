#pragma once
// The root of every runtime object. An object knows its runtime class (`isa`), which
// is set before any constructor body runs, so a constructor already dispatches
// through the final class. Objects are made with objc::make<T>(...) or, for a
// runtime subclass without a C++ type of its own, objc::makeAs<T>(cls, ...).
// Strong references are std::shared_ptr, weak ones std::weak_ptr.

#include "platform/objc/Class.h"
#include "platform/objc/Runtime.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>

namespace objc {

class Object : public std::enable_shared_from_this<Object> {
public:
    virtual ~Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // The runtime class; nullptr for an object not made through objc::make.
    Class* isa() const { return m_isa; }

protected:
    Object();

private:
    Class* m_isa;
};

namespace detail {

// The class the next Object constructed on this thread takes as its isa.
void setPendingClass(Class* cls);
void checkInstantiable(const Class* cls, const Class* required);

// The class's own registerMethods, or nullptr when it only inherits its superclass's
// (which must not run a second time for the subclass). Compared at run time: the
// sanitizer builds do not fold function addresses into constants.
template <typename Super, typename Self>
auto ownRegistrar() -> void (*)(Class*)
{
    void (*own)(Class*) = &Self::registerMethods;
    void (*inherited)(Class*) = &Super::registerMethods;
    return own == inherited ? nullptr : own;
}

} // namespace detail

// Makes an instance of the C++ class T whose runtime class is `cls`, a descendant
// of T's own runtime class (std::invalid_argument otherwise).
template <typename T, typename... Args>
std::shared_ptr<T> makeAs(Class* cls, Args&&... args)
{
    detail::checkInstantiable(cls, T::objcClass());
    detail::setPendingClass(cls);
    try {
        return std::make_shared<T>(std::forward<Args>(args)...);
    } catch (...) {
        detail::setPendingClass(nullptr);
        throw;
    }
}

template <typename T, typename... Args>
std::shared_ptr<T> make(Args&&... args)
{
    return makeAs<T>(T::objcClass(), std::forward<Args>(args)...);
}

namespace detail {

// The factory of a C++ class that a runtime class made by name uses (createInstance).
template <typename T>
constexpr Class::Factory factoryOf()
{
    if constexpr (std::is_default_constructible_v<T>)
        return [](Class* isa) -> std::shared_ptr<Object> { return makeAs<T>(isa); };
    else
        return nullptr;
}

} // namespace detail

// An instance of `cls`, a descendant of T's runtime class, made by name: of the C++
// type that registered `cls` or its nearest such ancestor (createInstance), or of T
// when that type cannot be made by name.
template <typename T>
std::shared_ptr<T> createInstanceOf(Class* cls)
{
    detail::checkInstantiable(cls, T::objcClass());
    if (auto made = std::dynamic_pointer_cast<T>(createInstance(cls)))
        return made;
    return makeAs<T>(cls);
}

} // namespace objc

using id = std::shared_ptr<objc::Object>;

// Declares the enclosing C++ class as the runtime class `Name` under `Super`. The
// class provides `static void registerMethods(objc::Class*)` adding the methods it
// lets others hook (a class without one adds nothing). The class registers when the
// library holding it is loaded, so start-up routines find it by name; its
// registerMethods must therefore use only the runtime, not other globals.
#define NV_OBJC_CLASS(Name, Super)                                                                   \
public:                                                                                              \
    static ::objc::Class* objcClass()                                                                \
    {                                                                                                \
        static ::objc::Class* const cls = ::objc::detail::registerCppClass(                          \
            #Name, Super::objcClass(), ::objc::detail::ownRegistrar<Super, Name>(),                  \
            ::objc::detail::factoryOf<Name>());                                                      \
        return cls;                                                                                  \
    }                                                                                                \
    static inline ::objc::Class* const nvObjcClassAtLoad = objcClass();                              \
                                                                                                     \
private:

// The same for a root class (NSObject).
#define NV_OBJC_ROOT_CLASS(Name)                                                                     \
public:                                                                                              \
    static ::objc::Class* objcClass()                                                                \
    {                                                                                                \
        static ::objc::Class* const cls =                                                            \
            ::objc::detail::registerCppClass(#Name, nullptr, &Name::registerMethods,                 \
                                             ::objc::detail::factoryOf<Name>());                     \
        return cls;                                                                                  \
    }                                                                                                \
    static inline ::objc::Class* const nvObjcClassAtLoad = objcClass();                              \
                                                                                                     \
private:
