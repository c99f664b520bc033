#pragma once
// NSObject: the root runtime class. It answers "description" with the class name
// and the address, "<UIView: 0x55d0c3a1b2c0>", which makes the text unique among
// live objects of the process.

#include "platform/objc/Message.h"
#include "platform/objc/Object.h"

#include <string>

namespace sel {
inline constinit objc::TypedSelector<std::string()> description{"description"};
} // namespace sel

class NSObject : public objc::Object {
    NV_OBJC_ROOT_CLASS(NSObject)
public:
    static void registerMethods(objc::Class* cls);

    NSObject() = default;

    std::string description() const;

private:
    std::string descriptionBody() const;
};
