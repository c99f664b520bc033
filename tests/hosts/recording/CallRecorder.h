#pragma once
// A recording extension for tests: it hooks host methods through MSHookMessageEx,
// exactly as an extension does, and writes down each call before running the
// host's implementation: "Class selector", with the receiver's class in brackets
// when the method was hooked on one of its superclasses ("UIViewController
// viewWillAppear: [UINavigationController]"), then the arguments as `describe`
// writes them, and " -> result" for a boolean or number answer when asked for. A
// call that comes off the main thread begins with "(background) ". Notifications of
// the in-process center are written down by name. Hooks stay for the process; a
// hook goes in once.

#include "platform/objc/Message.h"
#include "platform/objc/Runtime.h"

#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace nv::test {

enum class RecordResult { No, Yes };

class CallRecorder {
public:
    static CallRecorder& shared();

    // False when the class or the method does not exist.
    template <typename R, typename... Args>
    bool record(std::string_view className, const objc::TypedSelector<R(Args...)>& selector,
                std::function<std::string(const Args&...)> describe = nullptr, RecordResult result = RecordResult::No)
    {
        const std::string key = std::string(className) + " " + selector.name();
        if (m_hooked.contains(key))
            return true;
        objc::Class* cls = objc_getClass(className);
        auto previous = std::make_shared<objc::IMP>();
        const bool hooked = MSHookMessageEx(
            cls, selector,
            [this, key, previous, describe, result, &selector](objc::Object* self, SEL, Args... args) -> R {
                const size_t index = add(key, self, describe ? describe(args...) : std::string());
                if constexpr (std::is_void_v<R>) {
                    objc::call(*previous, self, selector, std::forward<Args>(args)...);
                } else {
                    R answer = objc::call(*previous, self, selector, std::forward<Args>(args)...);
                    if constexpr (std::is_same_v<R, bool>) {
                        if (result == RecordResult::Yes)
                            appendResult(index, answer ? "YES" : "NO");
                    } else if constexpr (std::is_arithmetic_v<R>) {
                        if (result == RecordResult::Yes)
                            appendResult(index, std::to_string(answer));
                    }
                    return answer;
                }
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
    size_t add(const std::string& key, const objc::Object* self, const std::string& arguments);
    void appendResult(size_t index, const std::string& result);

    std::set<std::string> m_hooked;
    std::mutex m_mutex; // calls may come from background queues
    std::vector<std::string> m_calls;
    std::vector<id> m_observers;
};

// Text for an object argument: "nil" or its class name.
std::string classOf(const objc::Object* object);

} // namespace nv::test
