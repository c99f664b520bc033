#pragma once
// A phone call as the shell and the call screen see it: the call object holds the
// other side's handle, whose value is the number as text ("+86 138 0013 8000").
// Both are asked through the runtime, so a hook on `handle` sees every look-up.

#include "hosts/common/TUProxyCallSelectors.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <string>

class TUHandle : public NSObject {
    NV_OBJC_CLASS(TUHandle, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    explicit TUHandle(std::string value) : m_value(std::move(value)) {}

private:
    std::string m_value;
};

class TUProxyCall : public NSObject {
    NV_OBJC_CLASS(TUProxyCall, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    TUProxyCall(std::string number, bool incoming);

    bool isIncoming() const { return m_incoming; }

private:
    std::shared_ptr<TUHandle> m_handle;
    bool m_incoming;
};
