#pragma once
// The system-wide notify center: name-only notifications between every process of
// the device, over the device's notification bus (NotificationBus.h). A post is a
// bus signal carrying the name; each process subscribes with a match on that name,
// so the bus forwards only what a process observes, the poster's own process
// included. Callbacks run on the main run loop: the bus connection is one of its
// file-descriptor sources.
//
// The connection opens at the first registration or post. When the bus cannot be
// reached the call fails and one line goes to the system log (only once per
// process); registrations are kept and subscribed when a later call connects.

#include "platform/foundation/Result.h"
#include "platform/notify/SdBus.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace nv::notify {

class DarwinNotifyCenter {
public:
    using Callback = std::function<void(const std::string& name)>;

    static DarwinNotifyCenter& shared();

    // Opens the connection if it is not open.
    Result<void> connect();
    // Closes the connection; registrations stay for the next connect.
    void disconnect();
    bool connected();

    // One registration per (observer, name): registering again replaces the callback.
    Result<void> addObserver(const void* observer, const std::string& name, Callback callback);
    // Removes the registration of exactly this observer value for the name.
    void removeObserver(const void* observer, const std::string& name);
    void removeEveryObserver(const void* observer);
    Result<void> post(const std::string& name);
    // How many notifications have reached observers of this process so far, whenever
    // the run loop handled them: a clock that settles several processes at one moment
    // learns from it that one gave another work between its own calls.
    std::uint64_t deliveries() const { return m_deliveries.load(); }

private:
    struct Registration {
        const void* observer;
        std::string name;
        std::shared_ptr<Callback> callback;
    };

    static int onSignal(sd_bus_message* message, void* self, sd_bus_error* error);

    Result<void> connectLocked();
    void disconnectLocked();
    Result<void> subscribeLocked(const std::string& name);
    void unsubscribeIfUnusedLocked(const std::string& name);
    // Reads and handles everything the connection has buffered; main thread.
    void processPending();
    short pollEvents();
    void deliver(const std::string& name);

    std::mutex m_mutex;
    std::atomic<std::uint64_t> m_deliveries{0};
    BusHandle m_bus;
    std::map<std::string, SlotHandle> m_matches;
    std::vector<Registration> m_registrations;
    std::vector<std::string>* m_received = nullptr; // filled by onSignal during processing
    unsigned long m_sourceToken = 0;
    bool m_failureLogged = false;
};

} // namespace nv::notify

// The platform's C interface to the same center. Object and user information are
// always null for system-wide notifications, and delivery is always immediate.
using CFNotificationCenterRef = nv::notify::DarwinNotifyCenter*;
using CFNotificationCallback = void (*)(CFNotificationCenterRef center, void* observer, const std::string& name,
                                        const void* object, const void* userInfo);

enum CFNotificationSuspensionBehavior {
    CFNotificationSuspensionBehaviorDrop = 1,
    CFNotificationSuspensionBehaviorCoalesce = 2,
    CFNotificationSuspensionBehaviorHold = 3,
    CFNotificationSuspensionBehaviorDeliverImmediately = 4,
};

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter();
void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, const std::string& name, const void* object,
                                     CFNotificationSuspensionBehavior suspensionBehavior);
void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const std::string& name, const void* object);
void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer);
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const std::string& name,
                                          const void* object, const void* userInfo, bool deliverImmediately);
