#pragma once
// The in-process notification center. Observers register for a name (an empty name
// means every name) and optionally one sender object; a post delivers at once, on
// the posting thread, to the matching observers in registration order.
//
// An observer registered with a selector is held weakly: once it is gone it is no
// longer called. Its method is called as void() or void(id) with the notification,
// whichever the method's signature is. A block observer runs on the posting thread,
// or is handed to the given queue.

#include "platform/dispatch/DispatchQueue.h"
#include "platform/objc/NSObject.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class NSNotification : public NSObject {
    NV_OBJC_CLASS(NSNotification, NSObject)
public:
    using UserInfo = std::map<std::string, std::string>;

    NSNotification(std::string name, id object, UserInfo userInfo);

    const std::string& name() const { return m_name; }
    const id& object() const { return m_object; }
    const UserInfo& userInfo() const { return m_userInfo; }

private:
    std::string m_name;
    id m_object;
    UserInfo m_userInfo;
};

class NSNotificationCenter : public NSObject {
    NV_OBJC_CLASS(NSNotificationCenter, NSObject)
public:
    using Block = std::function<void(const std::shared_ptr<NSNotification>&)>;

    static std::shared_ptr<NSNotificationCenter> defaultCenter();

    // addObserver:selector:name:object:
    void addObserver(const id& observer, SEL selector, const std::string& name, const id& object = nullptr);
    // addObserverForName:object:queue:usingBlock:; the center keeps the block until
    // the returned token is removed.
    id addObserverForName(const std::string& name, const id& object, const dispatch_queue_t& queue, Block block);
    // Every registration of the observer (or token).
    void removeObserver(const id& observer);
    // The observer's registrations for that name (empty: any) and object (null: any).
    void removeObserver(const id& observer, const std::string& name, const id& object);

    void postNotification(const std::shared_ptr<NSNotification>& notification);
    void postNotificationName(const std::string& name, const id& object = nullptr,
                              NSNotification::UserInfo userInfo = {});

private:
    struct Registration {
        std::weak_ptr<objc::Object> observer; // selector observers are held weakly
        id token;                             // block observers are held until removed
        const objc::Object* observerAddress;
        SEL selector;                         // null for a block observer
        Block block;
        dispatch_queue_t queue;
        std::string name;                     // empty: every name
        const objc::Object* objectAddress;    // null: every sender
        bool removed = false;

        bool gone() const { return !token && observer.expired(); }
    };

    void deliver(const Registration& registration, const std::shared_ptr<NSNotification>& notification);

    std::mutex m_mutex;
    std::vector<std::shared_ptr<Registration>> m_registrations;
};
