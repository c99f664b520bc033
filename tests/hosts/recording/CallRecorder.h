#pragma once
// A recording extension for tests: it hooks host methods through MSHookMessageEx,
// exactly as an extension does, and writes down each call before running the
// host's implementation: "Class selector", with the receiver's class in brackets
// when the method was hooked on one of its superclasses ("UIViewController
// viewWillAppear: [UINavigationController]"). Notifications of the in-process
// center are written down by name. Hooks stay for the process; a hook goes in once.

#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace nv::test {

class CallRecorder {
public:
    static CallRecorder& shared();

    // False when the class or the method does not exist.
    template <typename R, typename... Args>
    bool record(std::string_view className, const objc::TypedSelector<R(Args...)>& selector)
    {
        const std::string key = std::string(className) + " " + selector.name();
        if (m_hooked.contains(key))
            return true;
        objc::Class* cls = objc_getClass(className);
        auto previous = std::make_shared<objc::IMP>();
        const bool hooked = MSHookMessageEx(
            cls, selector,
            [this, key, previous, &selector](objc::Object* self, SEL, Args... args) -> R {
                add(key, self);
                return objc::call(*previous, self, selector, std::forward<Args>(args)...);
            },
            previous.get());
        if (hooked)
            m_hooked.insert(key);
        return hooked;
    }

    // Writes down each posting of the notification.
    void recordNotification(const std::string& name);

    // The calls since the last take, which clears them.
    std::vector<std::string> take();

private:
    void add(const std::string& key, const objc::Object* self);
    std::set<std::string> m_hooked;
    std::vector<std::string> m_calls;
    std::vector<id> m_observers;
};

} // namespace nv::test
