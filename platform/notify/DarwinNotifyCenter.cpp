/*
 * Sends and receives name-only signals over one bus connection, and keeps a list of registrations
 * that outlives that connection. Connecting adds a match for each registered name and then hands
 * the descriptor to the main run loop. From there pollEvents() says what to wait for,
 * processPending() drains the bus while onSignal() collects the names, and deliver() runs the
 * callbacks. One mutex guards the shared state, and methods ending in Locked expect the caller to
 * hold it. Callbacks run without it, so they may call back into the center.
 */
#include "platform/notify/DarwinNotifyCenter.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "platform/notify/NotificationBus.h"

#include <poll.h>

#include <algorithm>
#include <cstdint>

namespace nv::notify {
namespace {

constexpr const char* kPath = "/org/nivora/Notify";
constexpr const char* kInterface = "org.nivora.Notify";
constexpr const char* kMember = "Posted";

// A post carries two texts: the name in a form that is safe inside a match rule,
// which the bus filters on, and the name itself, which is delivered.
std::string matchRule(const std::string& name)
{
    // On the bus, arg0 is the first string of the signal. post() must therefore send the name
    // through the same matchSafeText() as its first argument, or the filter would not let the post
    // through.
    return std::string("type='signal',path='") + kPath + "',interface='" + kInterface + "',member='" + kMember
        + "',arg0='" + matchSafeText(name) + "'";
}

} // namespace

DarwinNotifyCenter& DarwinNotifyCenter::shared()
{
    static auto* center = new DarwinNotifyCenter; // used by run loop sources until exit
    return *center;
}

Result<void> DarwinNotifyCenter::connect()
{
    std::lock_guard lock(m_mutex);
    return connectLocked();
}

bool DarwinNotifyCenter::connected()
{
    std::lock_guard lock(m_mutex);
    return m_bus != nullptr;
}

Result<void> DarwinNotifyCenter::connectLocked()
{
    if (m_bus)
        return {};
    auto bus = openBusClient(busAddress());
    if (!bus) {
        const Error problem = bus.error().within("the notification bus at " + devicefs::resolve(kBusSocketPath).string()
                                                 + " is not running");
        // Repeated failures log a single line: the flag stays set from the first one until a
        // connection opens again.
        if (!m_failureLogged) {
            m_failureLogged = true;
            nv::syslog::write("notify: " + problem.message + "; system-wide notifications are off");
        }
        return problem;
    }
    m_bus = std::move(bus).value();
    m_failureLogged = false;

    std::vector<std::string> names;
    for (const auto& r : m_registrations)
        names.push_back(r.name);
    // std::unique drops only neighbouring duplicates, so the sort comes first: a, b, a becomes a,
    // a, b and then a, b.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    for (const auto& name : names) {
        if (auto subscribed = subscribeLocked(name); !subscribed) {
            // A half-subscribed connection is given up, because later calls return early while
            // m_bus is set and would not add the remaining matches.
            disconnectLocked();
            return subscribed;
        }
    }

    // Both callbacks lock m_mutex, which is held here and is not recursive, so they may run only
    // after this function's caller has released it.
    m_sourceToken = NSRunLoop::mainRunLoop().addFileDescriptor(
        sd_bus_get_fd(m_bus.get()), [this] { return pollEvents(); }, [this](short) { processPending(); });
    return {};
}

void DarwinNotifyCenter::disconnect()
{
    std::lock_guard lock(m_mutex);
    disconnectLocked();
}

void DarwinNotifyCenter::disconnectLocked()
{
    // The source leaves the run loop before the bus handle is reset, so the loop does not go on
    // polling a descriptor whose connection is closed. The token is still 0 when connectLocked()
    // fails while subscribing.
    if (m_sourceToken) {
        NSRunLoop::mainRunLoop().removeFileDescriptor(m_sourceToken);
        m_sourceToken = 0;
    }
    m_matches.clear();
    m_bus.reset();
}

// Needs an open m_bus. A name has one match however many observers share it, so a signal reaches
// onSignal() once and deliver() spreads it to them.
Result<void> DarwinNotifyCenter::subscribeLocked(const std::string& name)
{
    if (m_matches.count(name))
        return {};
    sd_bus_slot* slot = nullptr;
    int r = sd_bus_add_match(m_bus.get(), &slot, matchRule(name).c_str(), &DarwinNotifyCenter::onSignal, this);
    if (r < 0)
        return busError(r, "notify: cannot subscribe to \"" + name + "\"");
    m_matches.emplace(name, SlotHandle(slot));
    return {};
}

// Callers erase their registrations first, since this looks at what is left: with two observers of
// one name, removing the first keeps the match and removing the second drops it.
void DarwinNotifyCenter::unsubscribeIfUnusedLocked(const std::string& name)
{
    bool used = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) { return r.name == name; });
    if (!used)
        m_matches.erase(name); // releasing the slot removes the match from the bus
}

Result<void> DarwinNotifyCenter::addObserver(const void* observer, const std::string& name, Callback callback)
{
    std::lock_guard lock(m_mutex);
    // Each call makes a new pointer, by which deliver() recognises a callback that was replaced
    // after it took its copy of the targets.
    auto shared = std::make_shared<Callback>(std::move(callback));
    auto it = std::find_if(m_registrations.begin(), m_registrations.end(),
                           [&](const auto& r) { return r.observer == observer && r.name == name; });
    if (it != m_registrations.end())
        it->callback = std::move(shared);
    else
        m_registrations.push_back({observer, name, std::move(shared)});
    // The registration is already stored at this point, so it survives a failed connection and is
    // subscribed by a later successful one.
    if (!m_bus)
        return connectLocked(); // subscribes every registered name
    return subscribeLocked(name);
}

void DarwinNotifyCenter::removeObserver(const void* observer, const std::string& name)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_registrations, [&](const auto& r) { return r.observer == observer && r.name == name; });
    unsubscribeIfUnusedLocked(name);
}

void DarwinNotifyCenter::removeEveryObserver(const void* observer)
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> names;
    std::erase_if(m_registrations, [&](const auto& r) {
        if (r.observer != observer)
            return false;
        // Names are noted before their entries are erased, and the matches are checked only after
        // erase_if has finished, when m_registrations no longer lists this observer.
        names.push_back(r.name);
        return true;
    });
    for (const auto& name : names)
        unsubscribeIfUnusedLocked(name);
}

Result<void> DarwinNotifyCenter::post(const std::string& name)
{
    std::lock_guard lock(m_mutex);
    if (auto connected = connectLocked(); !connected)
        return connected;
    int r = sd_bus_emit_signal(m_bus.get(), kPath, kInterface, kMember, "ss", matchSafeText(name).c_str(),
                               name.c_str());
    // Emitting may only queue the message. Flushing writes it out now, so the post does not depend
    // on this process running its loop afterwards.
    if (r >= 0)
        r = sd_bus_flush(m_bus.get());
    if (r < 0)
        return busError(r, "notify: cannot post \"" + name + "\"");
    return {};
}

// Runs inside sd_bus_process(), while processPending() holds m_mutex, so it must neither lock nor
// call observers. It only copies the name, whose text belongs to the message.
int DarwinNotifyCenter::onSignal(sd_bus_message* message, void* self, sd_bus_error*)
{
    auto* center = static_cast<DarwinNotifyCenter*>(self);
    const char* key = nullptr;
    const char* name = nullptr;
    if (center->m_received && sd_bus_message_read(message, "ss", &key, &name) >= 0 && name)
        center->m_received->push_back(name);
    return 0;
}

short DarwinNotifyCenter::pollEvents()
{
    // Messages already read into the connection's buffer (during a registration's
    // round trip, say) would not wake poll: handle them first. A zero timeout is how
    // sd-bus says it holds such messages; otherwise this costs no system call.
    bool buffered;
    {
        std::lock_guard lock(m_mutex);
        std::uint64_t timeout = 0;
        buffered = m_bus && sd_bus_get_timeout(m_bus.get(), &timeout) > 0 && timeout == 0;
    }
    // processPending() takes the mutex itself, which is why the check above has its own scope.
    if (buffered) {
        processPending();
        NSRunLoop::mainRunLoop().noteWork();
    }
    std::lock_guard lock(m_mutex);
    // The connection may have been closed while the mutex was free, by a bus error or by a
    // callback, so it is checked again.
    if (!m_bus)
        return 0;
    int events = sd_bus_get_events(m_bus.get());
    return events < 0 ? short(0) : static_cast<short>(events);
}

void DarwinNotifyCenter::processPending()
{
    std::vector<std::string> received;
    {
        std::lock_guard lock(m_mutex);
        if (!m_bus)
            return;
        // Points to a local vector, so it is cleared before the mutex is released.
        m_received = &received;
        int r;
        // Each call handles at most one message or step. A positive result means there may be
        // more, 0 that nothing is left, and a negative one that the connection failed.
        while ((r = sd_bus_process(m_bus.get(), nullptr)) > 0) {
        }
        m_received = nullptr;
        if (r < 0) {
            nv::syslog::write(busError(r, "notify: lost the notification bus").message);
            disconnectLocked();
        }
    }
    // Names collected before a bus failure are still delivered, as this loop runs after the
    // disconnect as well.
    for (const auto& name : received)
        deliver(name);
}

void DarwinNotifyCenter::deliver(const std::string& name)
{
    std::vector<std::pair<const void*, std::shared_ptr<Callback>>> targets;
    {
        std::lock_guard lock(m_mutex);
        for (const auto& r : m_registrations) {
            if (r.name == name)
                targets.emplace_back(r.observer, r.callback);
        }
    }
    // Counts notifications, not callbacks: a name with three observers adds 1.
    if (!targets.empty())
        ++m_deliveries;
    for (const auto& target : targets) {
        bool stillRegistered;
        {
            // Checked anew before each call, because an earlier callback may have removed or
            // replaced a later one. The shared pointer in targets keeps a callback alive even if
            // it removes itself while running.
            std::lock_guard lock(m_mutex);
            stillRegistered = std::any_of(m_registrations.begin(), m_registrations.end(), [&](const auto& r) {
                return r.observer == target.first && r.callback == target.second;
            });
        }
        if (stillRegistered)
            (*target.second)(name);
    }
}

} // namespace nv::notify

CFNotificationCenterRef CFNotificationCenterGetDarwinNotifyCenter()
{
    return &nv::notify::DarwinNotifyCenter::shared();
}

void CFNotificationCenterAddObserver(CFNotificationCenterRef center, const void* observer,
                                     CFNotificationCallback callback, const std::string& name, const void*,
                                     CFNotificationSuspensionBehavior)
{
    if (!center || !callback)
        return;
    (void)center->addObserver(observer, name, [center, observer, callback](const std::string& delivered) {
        // The observer is kept as a bare address and passed back as it was given, so a callback
        // that uses it needs the registration removed before the object goes away.
        callback(center, const_cast<void*>(observer), delivered, nullptr, nullptr);
    });
}

void CFNotificationCenterRemoveObserver(CFNotificationCenterRef center, const void* observer,
                                        const std::string& name, const void*)
{
    if (center)
        center->removeObserver(observer, name);
}

void CFNotificationCenterRemoveEveryObserver(CFNotificationCenterRef center, const void* observer)
{
    if (center)
        center->removeEveryObserver(observer);
}

// Only the name is sent; the object, user information and immediacy arguments are not used.
void CFNotificationCenterPostNotification(CFNotificationCenterRef center, const std::string& name, const void*,
                                          const void*, bool)
{
    if (center)
        (void)center->post(name);
}
