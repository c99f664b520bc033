/*
 * Wraps the number in a handle once, at construction, and answers each `handle` message with that
 * same object, which in turn answers `value`.
 */
#include "hosts/common/TUProxyCall.h"

void TUHandle::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::value, [](objc::Object* self, SEL) { return static_cast<TUHandle*>(self)->m_value; });
}

TUProxyCall::TUProxyCall(std::string number, bool incoming)
    : m_handle(objc::make<TUHandle>(std::move(number))), m_incoming(incoming)
{
}

void TUProxyCall::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::handle, [](objc::Object* self, SEL) { return static_cast<TUProxyCall*>(self)->m_handle; });
}
