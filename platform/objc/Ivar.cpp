/*
 * Finds instance variables by name and reads or writes them through the accessors stored in the
 * Ivar. Those accessors cast the object to the declaring C++ type unchecked, so both object
 * functions ask classHasIvar first.
 */
#include "platform/objc/Ivar.h"

#include "platform/objc/Object.h"

namespace {

bool classHasIvar(const objc::Class* cls, const objc::Ivar* ivar)
{
    for (const objc::Class* c = cls; c; c = c->superclass()) {
        // Compares records, not names: when a subclass reuses a name, the walk continues to the
        // ancestor's own Ivar.
        if (c->ownIvar(ivar->name) == ivar)
            return true;
    }
    return false;
}

} // namespace

const objc::Ivar* class_getInstanceVariable(const objc::Class* cls, std::string_view name)
{
    for (const objc::Class* c = cls; c; c = c->superclass()) {
        if (const objc::Ivar* ivar = c->ownIvar(name))
            return ivar;
    }
    return nullptr;
}

const char* ivar_getName(const objc::Ivar* ivar)
{
    return ivar ? ivar->name.c_str() : nullptr;
}

std::shared_ptr<objc::Object> object_getIvar(const objc::Object* obj, const objc::Ivar* ivar)
{
    if (!obj || !ivar || !classHasIvar(obj->isa(), ivar))
        return nullptr;
    return ivar->get(obj);
}

void object_setIvar(objc::Object* obj, const objc::Ivar* ivar, std::shared_ptr<objc::Object> value)
{
    if (obj && ivar && classHasIvar(obj->isa(), ivar))
        ivar->set(obj, std::move(value));
}
