#pragma once
// Instance variables by name. A class names the object-valued members that others
// may read by name (a host's "_backgroundView") in its registerMethods:
//
//   cls->addIvar("_backgroundView", &SBDockView::m_backgroundView);
//
// and anyone reads them through the runtime, walking the superclass chain:
//
//   objc::Ivar* ivar = class_getInstanceVariable(dock->isa(), "_backgroundView");
//   id background = object_getIvar(dock.get(), ivar);

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace objc {

class Class;
class Object;

struct Ivar {
    std::string name;
    std::function<std::shared_ptr<Object>(const Object*)> get;
    std::function<void(Object*, std::shared_ptr<Object>)> set;
};

} // namespace objc

// The class's (or a superclass's) instance variable of that name, or nullptr.
const objc::Ivar* class_getInstanceVariable(const objc::Class* cls, std::string_view name);
const char* ivar_getName(const objc::Ivar* ivar);
// The object held by the variable; nullptr for a null object or variable. The
// variable must belong to the object's class or one of its superclasses.
std::shared_ptr<objc::Object> object_getIvar(const objc::Object* obj, const objc::Ivar* ivar);
// Stores `value`, which must be of the member's type (nothing is stored otherwise).
void object_setIvar(objc::Object* obj, const objc::Ivar* ivar, std::shared_ptr<objc::Object> value);
