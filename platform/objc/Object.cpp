/*
 * Passes the runtime class to an object under construction through a thread-local that makeAs sets
 * and the Object constructor reads.
 */
#include "platform/objc/Object.h"

namespace objc {
namespace {

thread_local Class* t_pendingClass = nullptr;

} // namespace

Object::Object()
    : m_isa(t_pendingClass)
{
    // Cleared at once, so objects built inside a derived constructor do not take this class.
    t_pendingClass = nullptr;
}

namespace detail {

void setPendingClass(Class* cls)
{
    t_pendingClass = cls;
}

void checkInstantiable(const Class* cls, const Class* required)
{
    if (!cls || !cls->isSubclassOf(required))
        throw std::invalid_argument(std::string("objc::makeAs: class ") + class_getName(cls)
                                    + " does not descend from " + class_getName(required));
}

} // namespace detail
} // namespace objc
