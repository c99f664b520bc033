#pragma once
// The runtime's public operations: classes by name, method addition and
// replacement, and queries. Registration and replacement take the runtime lock;
// message dispatch (Message.h) does not.

#include "platform/objc/Class.h"
#include "platform/objc/Implementation.h"
#include "platform/objc/Selector.h"

#include <string_view>

namespace objc {

// Registers a class that exists only in the runtime (a host class without a C++
// type, e.g. "SBDockView" under UIView). Registering an existing name again with the
// same superclass returns the existing class; with another superclass, nullptr.
// A null superclass makes a root class.
Class* registerClass(std::string_view name, Class* superclass);

namespace detail {
// Used by NV_OBJC_CLASS: registers the class and, the first time only, lets it add
// its methods. Throws std::logic_error when the name is taken by an unrelated class.
Class* registerCppClass(std::string_view name, Class* superclass, void (*registerMethods)(Class*),
                        Class::Factory factory = nullptr);
} // namespace detail

// An instance of `cls` made by name: of the C++ type of the nearest class up the
// chain that a C++ type registered (a runtime-only subclass of UIView gives a UIView
// whose class is the subclass), or nullptr when no class up the chain can be made.
std::shared_ptr<Object> createInstance(Class* cls);

} // namespace objc

// The class of that name, or nullptr when none is registered.
objc::Class* objc_getClass(std::string_view name);
// "nil" for nullptr.
const char* class_getName(const objc::Class* cls);
objc::Class* class_getSuperclass(const objc::Class* cls);

// Adds a method the class itself does not define yet (a superclass's definition
// does not count, the new one overrides it). False, with no effect, for a null
// class, selector or implementation, or when the class already defines `sel`.
// `types` is the method's type text ("v@:", "v@:@", ...), kept for description.
bool class_addMethod(objc::Class* cls, SEL sel, objc::IMP imp, std::string_view types);

// Replaces the implementation instances of `cls` run for `sel`. When `cls` defines
// the method, its record is swapped in place; when the method is inherited, the
// replacement is installed on `cls` and `previous` receives an implementation that
// runs the inherited method (whatever it is at the time of the call). `previous`
// (optional) receives the replaced implementation, still callable. False, with no
// effect and a null `previous`, when an argument is null, nothing implements `sel`
// for `cls`, or the replacement's signature differs from the method's.
bool MSHookMessageEx(objc::Class* cls, SEL sel, objc::IMP replacement, objc::IMP* previous);
// The same through a typed selector; `body` takes (objc::Object* self, SEL cmd, Args...).
template <typename Signature, typename Body>
bool MSHookMessageEx(objc::Class* cls, const objc::TypedSelector<Signature>& sel, Body&& body, objc::IMP* previous)
{
    return MSHookMessageEx(cls, sel.sel(), objc::imp<Signature>(std::forward<Body>(body)), previous);
}

bool class_respondsToSelector(const objc::Class* cls, SEL sel);
// The implementation instances of `cls` run for `sel`, or nullptr.
objc::IMP class_getMethodImplementation(const objc::Class* cls, SEL sel);
