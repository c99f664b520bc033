#include "platform/device/control/ScreenActivity.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/dispatch/NSRunLoop.h"

#include <systemd/sd-bus.h>

namespace nv::device::control {
namespace {

struct Activity {
    sd_bus* bus = nullptr;
    std::uint64_t generation = 0;
    std::uint64_t controlDispatches = 0;
    // The readings at the last look, to tell the control interface's work from the rest.
    std::uint64_t seenWork = 0;
    std::uint64_t seenDispatches = 0;
    bool announced = false;
    bool unannouncedChange = false;
};

Activity g_activity;

void announce()
{
    if (!g_activity.unannouncedChange || !g_activity.bus)
        return;
    g_activity.unannouncedChange = false;
    g_activity.announced = true;
    sd_bus_emit_signal(g_activity.bus, kObjectPath, kProcessInterface, kScreenChangedSignal, "");
}

// Before the loop sleeps: work beyond the control interface's dispatches changed
// something, and a change not yet told is told.
void look()
{
    const std::uint64_t work = NSRunLoop::mainRunLoop().workDone();
    const std::uint64_t otherWork = (work - g_activity.seenWork) - (g_activity.controlDispatches - g_activity.seenDispatches);
    g_activity.seenWork = work;
    g_activity.seenDispatches = g_activity.controlDispatches;
    if (otherWork > 0)
        noteScreenChange();
    announce();
}

} // namespace

void watchScreenActivity(sd_bus* bus)
{
    g_activity.bus = bus;
    g_activity.seenWork = NSRunLoop::mainRunLoop().workDone();
    NSRunLoop::mainRunLoop().addBeforeWaitingObserver(look);
}

void noteControlDispatch()
{
    ++g_activity.controlDispatches;
}

void noteScreenChange()
{
    ++g_activity.generation;
    if (!g_activity.announced)
        g_activity.unannouncedChange = true;
}

std::uint64_t screenGeneration()
{
    return g_activity.generation;
}

void noteScreenDrawn()
{
    g_activity.announced = false;
    g_activity.unannouncedChange = false;
}

} // namespace nv::device::control
