/*
 * Runs a thread that sleeps until armed, then polls the bus and posts one SDL event when there is
 * something to read.
 */
#include "sim/viewer/BusWakeup.h"

#include <SDL.h>

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

namespace nv::sim {

// The thread is the last member declared, so the fields run() uses are set before it starts.
BusWakeup::BusWakeup(int busDescriptor, std::uint32_t eventType)
    : m_bus(busDescriptor), m_eventType(eventType), m_stopFd(::eventfd(0, EFD_CLOEXEC)), m_thread([this] { run(); })
{
}

// The thread may be waiting on the condition or inside poll, so both are woken before the join.
BusWakeup::~BusWakeup()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_one();
    const std::uint64_t one = 1;
    (void)!::write(m_stopFd, &one, sizeof one);
    m_thread.join();
    ::close(m_stopFd);
}

void BusWakeup::arm()
{
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
    }
    m_changed.notify_one();
}

void BusWakeup::run()
{
    for (;;) {
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_armed || m_stopping; });
            if (m_stopping)
                return;
        }
        pollfd fds[2] = {{m_bus, POLLIN, 0}, {m_stopFd, POLLIN, 0}};
        int r = ::poll(fds, 2, -1);
        if (r < 0 && errno == EINTR)
            continue;
        if (r < 0 || fds[1].revents)
            return;
        {
            // Disarmed before the event is posted, so an arm() made in answer to it is not wiped
            // out.
            std::lock_guard lock(m_mutex);
            m_armed = false;
        }
        SDL_Event event{};
        event.type = m_eventType;
        SDL_PushEvent(&event);
    }
}

} // namespace nv::sim
