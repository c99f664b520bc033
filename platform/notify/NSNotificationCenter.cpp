/*
 * Keeps a list of registrations and, for each post, calls those whose name and sender fit. A post
 * drops expired observers and copies the matching entries under the mutex, then delivers without
 * it, so observers may register, remove or post from inside a call. Entries are shared pointers,
 * which lets removeObserver() mark one that a running post has already copied.
 */
#include "platform/notify/NSNotificationCenter.h"

#include "platform/objc/Message.h"

#include <algorithm>

NSNotification::NSNotification(std::string name, id object, UserInfo userInfo)
    : m_name(std::move(name))
    , m_object(std::move(object))
    , m_userInfo(std::move(userInfo))
{
}

namespace {

// The object returned by addObserverForName: the block registration's handle.
class NotificationObserverToken : public NSObject {
    NV_OBJC_CLASS(NotificationObserverToken, NSObject)
};

} // namespace

std::shared_ptr<NSNotificationCenter> NSNotificationCenter::defaultCenter()
{
    static const auto center = objc::make<NSNotificationCenter>();
    return center;
}

void NSNotificationCenter::addObserver(const id& observer, SEL selector, const std::string& name, const id& object)
{
    if (!observer || !selector)
        return;
    // The raw addresses are only compared, not followed: one finds the entry on removal, the other
    // filters by sender. The sender is not kept alive.
    auto registration = std::make_shared<Registration>(
        Registration{observer, nullptr, observer.get(), selector, nullptr, nullptr, name, object.get()});
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
}

id NSNotificationCenter::addObserverForName(const std::string& name, const id& object, const dispatch_queue_t& queue,
                                            Block block)
{
    if (!block)
        return nullptr;
    // The entry owns the token, so gone() stays false for it. The token's address stands in for
    // the observer's, so passing the token to removeObserver() finds this entry.
    id token = objc::make<NotificationObserverToken>();
    auto registration = std::make_shared<Registration>(
        Registration{{}, token, token.get(), nullptr, std::move(block), queue, name, object.get()});
    std::lock_guard lock(m_mutex);
    m_registrations.push_back(std::move(registration));
    return token;
}

void NSNotificationCenter::removeObserver(const id& observer)
{
    removeObserver(observer, "", nullptr);
}

void NSNotificationCenter::removeObserver(const id& observer, const std::string& name, const id& object)
{
    if (!observer)
        return;
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const std::shared_ptr<Registration>& r) {
        bool matches = r->observerAddress == observer.get() && (name.empty() || r->name == name)
            && (!object || r->objectAddress == object.get());
        if (matches)
            r->removed = true; // a post in progress skips it too
        return matches;
    });
}

void NSNotificationCenter::postNotificationName(const std::string& name, const id& object,
                                               NSNotification::UserInfo userInfo)
{
    postNotification(objc::make<NSNotification>(name, object, std::move(userInfo)));
}

void NSNotificationCenter::postNotification(const std::shared_ptr<NSNotification>& notification)
{
    if (!notification)
        return;
    std::vector<std::shared_ptr<Registration>> matching;
    {
        std::lock_guard lock(m_mutex);
        // Observers that are gone leave on the way.
        std::erase_if(m_registrations, [](const auto& r) { return r->gone(); });
        for (const auto& r : m_registrations) {
            // An entry for sender A with an empty name takes every post from A and none from B or
            // without a sender.
            if ((r->name.empty() || r->name == notification->name())
                && (!r->objectAddress || r->objectAddress == notification->object().get()))
                matching.push_back(r);
        }
    }
    // An observer added during this loop is not in the copy and first hears the next post.
    for (const auto& r : matching) {
        bool removed;
        {
            std::lock_guard lock(m_mutex);
            removed = r->removed;
        }
        if (!removed)
            deliver(*r, notification);
    }
}

void NSNotificationCenter::deliver(const Registration& registration, const std::shared_ptr<NSNotification>& notification)
{
    if (registration.block) {
        // The task gets its own copy of the block and shares the notification, because the entry
        // may be gone when the queue runs it.
        if (registration.queue)
            dispatch_async(registration.queue, [block = registration.block, notification] { block(notification); });
        else
            registration.block(notification);
        return;
    }
    // The observer may have expired since the list was copied. The strong reference keeps it alive
    // for the length of the call.
    id observer = registration.observer.lock();
    if (!observer)
        return;
    const objc::Implementation& impl = objc::detail::resolve(observer->isa(), observer.get(), registration.selector);
    // A method taking no arguments is sent none; every other signature is called as void(id).
    if (impl.signature() == typeid(void()))
        objc::send<void()>(observer, registration.selector);
    else
        objc::send<void(id)>(observer, registration.selector, id(notification));
}
