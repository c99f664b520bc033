/*
 * Connects names posted system-wide to methods of objects in this process. Registering writes the
 * observer's description, the selector name and the notification name to the registry file, keeps
 * a weak reference under the observer's address, and subscribes that address. An arriving name
 * enters through the plain callback, which turns the address back into a live object and hands it
 * to receivedNotiObserver, where the registry entry supplies the selector. Live objects are thus
 * found by address, but registry entries by description text.
 */
#include "model/MMNotificationCenter.h"

#include "platform/dispatch/PerformSelector.h"
#include "platform/dispatch/ProcessOnce.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/objc/Message.h"

namespace {

using nv::plist::Array;
using nv::plist::Dictionary;

// The claim every copy of this center in the process competes for.
constexpr const char* kRegistryEmptiedClaim = "MMNotificationCenter registry emptied";

Array readRegistry()
{
    auto content = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    // A missing or unreadable file, or one whose root is not an array, counts as an empty
    // registry, so the next append starts a new one.
    if (!content || !content->array())
        return {};
    return *content->array();
}

void writeRegistry(Array entries)
{
    (void)nv::plist::writeFile(MMNotificationCenter::kRegistryPath, nv::plist::Value(std::move(entries)));
}

// A missing or non-string field reads as "", which spares the callers null checks when they
// compare.
std::string text(const Dictionary& entry, const char* key)
{
    const nv::plist::Value* value = entry.find(key);
    return value && value->string() ? *value->string() : std::string();
}

void NotificationCallback(CFNotificationCenterRef, void* observer, const std::string& name, const void*, const void*)
{
    // The raw address serves only as a lookup key, since its object may be gone. The strong
    // reference from liveObserver then keeps the object alive during the dispatch.
    MMNotificationCenter& center = MMNotificationCenter::defaultCenter();
    if (id live = center.liveObserver(observer))
        center.receivedNotiObserver(live, name);
}

void addObserver(const id& observer, const std::string& name)
{
    CFNotificationCenterAddObserver(CFNotificationCenterGetDarwinNotifyCenter(), observer.get(), NotificationCallback,
                                    name, nullptr, CFNotificationSuspensionBehaviorDeliverImmediately);
}

void removeObserver(const std::string& name)
{
    // No observer is named, so the registrations made by addObserver stay in place.
    CFNotificationCenterRemoveObserver(CFNotificationCenterGetDarwinNotifyCenter(), nullptr, name, nullptr);
}

void postNotification(const std::string& name)
{
    CFNotificationCenterPostNotification(CFNotificationCenterGetDarwinNotifyCenter(), name, nullptr, nullptr, true);
}

} // namespace

MMNotificationCenter& MMNotificationCenter::defaultCenter()
{
    static MMNotificationCenter* center = new MMNotificationCenter; // lives as long as the process
    return *center;
}

MMNotificationCenter::MMNotificationCenter()
{
    // Entries of an earlier run describe objects that no longer exist. A copy that loses the claim
    // must leave the file alone, or it would wipe what the other copy has registered.
    if (nv::claimOncePerProcess(kRegistryEmptiedClaim))
        writeRegistry({});
}

void MMNotificationCenter::addObserver(const id& observer, SEL aSelector, const std::string& aName)
{
    if (!observer || !aSelector)
        return;
    // Dropping the old entry first means that registering the same pair again replaces its
    // selector; otherwise the older entry would come first in the file and win the lookup.
    removeObserver(observer, aName);
    addNotiObj(Dictionary{{"observer", objc::description(observer)},
                          {"aSelector", sel_getName(aSelector)},
                          {"aName", aName}});
    // Recorded before the subscription below, so a name arriving right after it already finds its
    // observer.
    m_observers[observer.get()] = observer;
    ::addObserver(observer, aName);
}

void MMNotificationCenter::removeObserver(const id& observer, const std::string& aName)
{
    // The selector is left out because removeNotiObj matches on observer and name only. Once the
    // entry is gone, a name still delivered to this observer finds no match in
    // receivedNotiObserver and has no effect.
    removeNotiObj(Dictionary{{"observer", objc::description(observer)}, {"aName", aName}});
    ::removeObserver(aName);
}

void MMNotificationCenter::postNotification(const std::string& aName)
{
    ::postNotification(aName);
}

void MMNotificationCenter::receivedNotiObserver(const id& observer, const std::string& aName)
{
    const std::string identity = objc::description(observer);
    for (const nv::plist::Value& value : readRegistry()) {
        const Dictionary* entry = value.dictionary();
        if (!entry || text(*entry, "observer") != identity || text(*entry, "aName") != aName)
            continue;
        // The file holds the selector as text; registering that name gives back the selector it
        // was taken from.
        SEL method = sel_registerName(text(*entry, "aSelector"));
        // Runs after the current event, on this thread's run loop.
        if (objc::respondsToSelector(observer.get(), method))
            objc::performSelector(observer, method, nullptr, 0);
        // Ends at the first match, even when the observer does not respond to the selector.
        return;
    }
}

void MMNotificationCenter::addNotiObj(const Dictionary& entry)
{
    Array entries = readRegistry();
    entries.emplace_back(entry);
    writeRegistry(std::move(entries));
}

void MMNotificationCenter::removeNotiObj(const Dictionary& entry)
{
    Array entries = readRegistry();
    const std::string observer = text(entry, "observer");
    const std::string name = text(entry, "aName");
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        const Dictionary* candidate = it->dictionary();
        if (candidate && text(*candidate, "observer") == observer && text(*candidate, "aName") == name) {
            entries.erase(it);
            // The erase invalidates the iterator, so the loop has to end here; one call removes at
            // most one entry.
            break;
        }
    }
    writeRegistry(std::move(entries)); // written back whether or not an entry went
}

id MMNotificationCenter::liveObserver(const void* address) const
{
    auto it = m_observers.find(address);
    // Gives a strong reference, or null once the object is gone. The dead map entry itself stays
    // until the same address is registered again.
    return it == m_observers.end() ? nullptr : it->second.lock();
}
