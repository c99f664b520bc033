#pragma once
// MMNotificationCenter: lets an object of the shell process have one of its own
// methods called whenever a name is posted system-wide by any process, and lets any
// code post a name. The system-wide center carries names only and calls a plain
// function, so the center keeps a registry of (observer, method, name) entries in a
// file and dispatches each arriving name to the method recorded for that observer.
//
// Both shell deliverables carry their own copy of this center. The registry file is
// emptied once per process run, by whichever copy is created first, so the
// registrations of both copies keep their entries.

#include "platform/foundation/PropertyList.h"
#include "platform/objc/NSObject.h"

#include <map>
#include <memory>
#include <string>

class MMNotificationCenter {
public:
    static constexpr const char* kRegistryPath = "/var/mobile/Library/Preferences/nivora_notifications";

    // The process's center of this copy, made on first use.
    static MMNotificationCenter& defaultCenter();

    // addObserver:selector:name:
    void addObserver(const id& observer, SEL aSelector, const std::string& aName);
    // removeObserver:name:
    void removeObserver(const id& observer, const std::string& aName);
    // postNotification:
    void postNotification(const std::string& aName);
    // receivedNotiObserver:name:
    void receivedNotiObserver(const id& observer, const std::string& aName);
    // addNotiObj: and removeNotiObj: — the registry file's append and remove.
    void addNotiObj(const nv::plist::Dictionary& entry);
    void removeNotiObj(const nv::plist::Dictionary& entry);

    // The observer registered from this process at that address, if it still lives.
    id liveObserver(const void* address) const;

private:
    MMNotificationCenter();

    // Observers are known by address to the system-wide center; they are held
    // weakly here, so a name that arrives for an observer that is gone is dropped.
    std::map<const void*, std::weak_ptr<objc::Object>> m_observers;
};
