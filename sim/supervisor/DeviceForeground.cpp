/*
 * Keeps m_foreground, the record of what is in front, and sends the shell and the front
 * application the events that go with each change. The front application stays recorded while the
 * lock screen or the control center covers it: it is told to resign when covered and to activate
 * when uncovered. The button, unlock and control center moves are built on leaveFront and tell,
 * and they stop at the first event that fails.
 */
#include "sim/supervisor/Device.h"

#include "platform/device/control/DeviceEvents.h"

namespace nv::sim {

namespace event = nv::device::control::event;

Result<void> Device::tell(std::string_view executable, std::string_view name, const std::vector<std::string>& arguments)
{
    // A process that is not up (the shell between a crash and its restart) hears
    // nothing; it starts from the device's state when it comes back.
    if (!running(executable))
        return {};
    auto hosts = this->hosts();
    if (!hosts)
        return hosts.error();
    return (*hosts)->event(std::string(executable), std::string(name), arguments);
}

// With toBackground false the application resigns but stays in front, so a later unlock or closing
// can activate it again. With true it also gives up its place and hears that it is in the
// background.
Result<void> Device::leaveFront(bool toBackground)
{
    if (!m_foreground.frontApplication)
        return {};
    // Copied because the reset below clears the value it comes from.
    const std::string application = *m_foreground.frontApplication;
    if (auto told = tell(application, event::kResignActive); !told)
        return told;
    if (!toBackground)
        return {};
    m_foreground.frontApplication.reset();
    return tell(application, event::kBackground);
}

Result<void> Device::bringToFront(const Child& child)
{
    const std::string application(child.host.executable);
    if (m_foreground.frontApplication != application) {
        if (auto left = leaveFront(true); !left)
            return left;
        m_foreground.frontApplication = application;
        if (auto told = tell(kShell.executable, event::kApplicationOpened, {std::string(child.host.bundleIdentifier)}); !told)
            return told;
    }
    // A covered application is in front but not yet active. One opened on the lock screen gets its
    // activation later, from unlock().
    if (m_foreground.locked || !m_foreground.screenOn || m_foreground.controlCenterOpen)
        return {};
    return tell(application, event::kActivate);
}

Result<void> Device::pressLock()
{
    // With the screen off the button just wakes it: from unlocked, one press locks and darkens,
    // and the next lights the lock screen.
    if (!m_foreground.screenOn) {
        m_foreground.screenOn = true;
        return tell(kShell.executable, event::kWake);
    }
    if (!m_foreground.locked) {
        if (auto left = leaveFront(false); !left)
            return left;
    }
    m_foreground.controlCenterOpen = false;
    m_foreground.locked = true;
    m_foreground.screenOn = false;
    return tell(kShell.executable, event::kLock);
}

Result<void> Device::pressHome()
{
    if (!m_foreground.screenOn) {
        m_foreground.screenOn = true;
        return tell(kShell.executable, event::kWake);
    }
    if (m_foreground.locked)
        return {};
    // Closing activates the front application again, so the resign and background events that
    // follow reach an active one.
    if (m_foreground.controlCenterOpen) {
        if (auto closed = setControlCenter(false); !closed)
            return closed;
    }
    if (!m_foreground.frontApplication)
        return {};
    if (auto left = leaveFront(true); !left)
        return left;
    return tell(kShell.executable, event::kHome);
}

Result<void> Device::unlock()
{
    if (!m_foreground.screenOn) {
        m_foreground.screenOn = true;
        if (auto woken = tell(kShell.executable, event::kWake); !woken)
            return woken;
    }
    if (!m_foreground.locked)
        return {};
    // The shell hears of the unlock before the application is activated.
    m_foreground.locked = false;
    if (auto told = tell(kShell.executable, event::kUnlock); !told)
        return told;
    if (m_foreground.frontApplication)
        return tell(*m_foreground.frontApplication, event::kActivate);
    return {};
}

Result<void> Device::setControlCenter(bool open)
{
    // Checked before the screen, so closing what is already closed succeeds even with the screen
    // off.
    if (m_foreground.controlCenterOpen == open)
        return {};
    if (!m_foreground.screenOn)
        return Error{"the screen is off"};
    m_foreground.controlCenterOpen = open;
    // On opening the application resigns before the shell is told; on closing the shell goes first
    // and the application is activated last.
    if (open && !m_foreground.locked) {
        if (auto left = leaveFront(false); !left)
            return left;
    }
    if (auto told = tell(kShell.executable, event::kControlCenter, {open ? "open" : "close"}); !told)
        return told;
    if (!open && !m_foreground.locked && m_foreground.frontApplication)
        return tell(*m_foreground.frontApplication, event::kActivate);
    return {};
}

} // namespace nv::sim
