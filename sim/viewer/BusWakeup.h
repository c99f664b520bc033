#pragma once
// Wakes the live window's event loop when the device's bus has something to read,
// so that the window sleeps in its toolkit's wait (no CPU) while the screen is still
// and wakes when a process says its screen changed. A thread of its own polls the
// bus's descriptor when asked to and posts one event to the window's queue when it
// becomes readable; it never reads the bus itself.

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace nv::sim {

class BusWakeup {
public:
    // `eventType`: the SDL event type posted (registered by the caller).
    BusWakeup(int busDescriptor, std::uint32_t eventType);
    ~BusWakeup();
    BusWakeup(const BusWakeup&) = delete;
    BusWakeup& operator=(const BusWakeup&) = delete;

    // Posts the event once, when the bus next becomes readable.
    void arm();

private:
    void run();

    int m_bus;
    std::uint32_t m_eventType;
    int m_stopFd;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_armed = false;
    bool m_stopping = false;
    std::thread m_thread;
};

} // namespace nv::sim
