/*
 * Holds the parts of dispatch that need no template: finding the implementation for a selector and
 * wording the BadMessage errors. resolve returns a reference only when the class answers the
 * selector; the typed caller then compares signatures and reports a difference through
 * throwSignatureMismatch.
 */
#include "platform/objc/Implementation.h"

#include "platform/objc/BadMessage.h"
#include "platform/objc/Class.h"
#include "platform/objc/Object.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace objc {
namespace {

std::string addressText(const void* p)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%p", p);
    return buffer;
}

std::string methodText(const Object* self, SEL cmd)
{
    // A null receiver can arrive from Messenger::call, which tests the implementation but not the
    // receiver.
    const Class* cls = self ? self->isa() : nullptr;
    return std::string("-[") + class_getName(cls) + " " + sel_getName(cmd) + "]";
}

} // namespace

std::string demangledTypeName(const std::type_info& type)
{
    int status = 0;
    // __cxa_demangle allocates its result with malloc, hence free as the deleter. When it fails,
    // the mangled name is returned instead.
    std::unique_ptr<char, decltype(&std::free)> name(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), &std::free);
    return status == 0 && name ? std::string(name.get()) : std::string(type.name());
}

std::string Implementation::signatureName() const
{
    return demangledTypeName(signature());
}

namespace detail {

void throwSignatureMismatch(const Object* self, SEL cmd, const Implementation& impl,
                            const std::type_info& expected)
{
    throw BadMessage(methodText(self, cmd) + ": called as " + demangledTypeName(expected)
                     + " but implemented as " + impl.signatureName());
}

void throwNullImplementation(const Object* self, SEL cmd)
{
    throw BadMessage(methodText(self, cmd) + ": called through a null implementation");
}

const Implementation& resolve(const Class* cls, const Object* self, SEL cmd)
{
    // `cls` is null when sendSuper is used from a root class; that ends in one of the errors
    // below.
    if (const Implementation* impl = cls && cmd ? cls->implementationFor(cmd) : nullptr)
        return *impl;
    if (!self->isa())
        throw BadMessage(std::string("-[? ") + sel_getName(cmd) + "]: instance " + addressText(self)
                         + " has no runtime class (objects are made with objc::make)");
    throw BadMessage(methodText(self, cmd) + ": unrecognized selector sent to instance " + addressText(self));
}

} // namespace detail
} // namespace objc
