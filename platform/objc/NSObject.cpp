/*
 * Produces object descriptions through message dispatch, so a class's override reaches callers of
 * either description function; descriptionBody builds the default text.
 */
#include "platform/objc/NSObject.h"

#include <cstdio>

void NSObject::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::description, [](objc::Object* self, SEL) {
        return static_cast<NSObject*>(self)->descriptionBody();
    });
}

std::string NSObject::description() const
{
    return objc::send(this, sel::description);
}

std::string NSObject::descriptionBody() const
{
    char address[32];
    // Cast to Object first, so the address matches the one BadMessage texts print for the same
    // instance.
    std::snprintf(address, sizeof address, "%p", static_cast<const void*>(static_cast<const objc::Object*>(this)));
    return "<" + isa()->name() + ": " + address + ">";
}

namespace objc {

bool respondsToSelector(const Object* obj, SEL sel)
{
    return obj && class_respondsToSelector(obj->isa(), sel);
}

std::string description(const Object* obj)
{
    return obj ? send(obj, ::sel::description) : std::string("(null)");
}

} // namespace objc
