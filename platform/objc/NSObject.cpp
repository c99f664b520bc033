#include "platform/objc/NSObject.h"

#include <cstdio>

namespace {

SEL descriptionSelector()
{
    static SEL s = sel_registerName("description");
    return s;
}

} // namespace

void NSObject::registerMethods(objc::Class* cls)
{
    cls->addMethod(descriptionSelector(), objc::imp<std::string()>([](objc::Object* self, SEL) {
        return static_cast<NSObject*>(self)->descriptionBody();
    }), "@@:");
}

std::string NSObject::description() const
{
    return objc::send<std::string()>(this, descriptionSelector());
}

std::string NSObject::descriptionBody() const
{
    char address[32];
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
    return obj ? send<std::string()>(obj, descriptionSelector()) : std::string("(null)");
}

} // namespace objc
