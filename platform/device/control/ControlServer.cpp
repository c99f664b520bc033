/*
 * Publishes the process's control object on the device's bus and answers its methods from the main
 * run loop. The run loop asks pollEvents what to wait for and calls back when the bus's descriptor
 * is ready; processPending then lets sd-bus dispatch messages through the method table to the
 * handlers. All of this shares g_server, which is set once and kept until the process exits.
 */
#include "platform/device/control/ControlServer.h"

#include "platform/device/control/ControlHandlers.h"
#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/ScreenActivity.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/SystemLog.h"
#include "platform/notify/NotificationBus.h"
#include "platform/notify/SdBus.h"

#include <cstring>
#include <cerrno>
#include <cstdint>

namespace nv::device::control {
namespace {

// A method that can change what the process shows.
template <sd_bus_message_handler_t Handler>
int changing(sd_bus_message* message, void* process, sd_bus_error* error)
{
    // Noted before the handler runs and whatever it returns, so a call that fails partway still
    // counts as a possible change.
    noteScreenChange();
    return Handler(message, process, error);
}

// The signatures must match what each handler reads and replies. sd-bus keeps using the table
// after registration, so it has to stay in place as long as the object is served.
const sd_bus_vtable kProcessVtable[] = {
    SD_BUS_VTABLE_START(0),
    SD_BUS_METHOD("Ping", "", "ssx", handlers::ping, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Render", "ids", "b", handlers::render, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Draw", "ids", "i", handlers::draw, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TouchDown", "idd", "bx", changing<handlers::touchDown>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TouchMove", "xdd", "", changing<handlers::touchMove>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TouchUp", "xdd", "", changing<handlers::touchUp>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TouchReachesNoView", "x", "b", handlers::touchReachesNoView, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("TypeText", "s", "", changing<handlers::typeText>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Views", "i", "s", handlers::views, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Texts", "i", "a(dddds)", handlers::texts, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("Event", "sas", "", changing<handlers::event>, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClockNow", "", "x", handlers::clockNow, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClockNextDue", "", "bx", handlers::clockNextDue, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClockAdvance", "x", "", handlers::clockAdvance, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_METHOD("ClockRunUntilIdle", "", "b", handlers::clockRunUntilIdle, SD_BUS_VTABLE_UNPRIVILEGED),
    SD_BUS_SIGNAL("ScreenChanged", "", 0),
    SD_BUS_VTABLE_END,
};

struct Server {
    // Members are destroyed in reverse order, so the object's slot is released before the bus it
    // belongs to.
    ProcessIdentity process;
    notify::BusHandle bus;
    notify::SlotHandle object;
};

Server* g_server = nullptr;

void processPending()
{
    int r;
    // One call handles at most one message or step, so it repeats until sd-bus reports 0, nothing
    // left to do.
    while ((r = sd_bus_process(g_server->bus.get(), nullptr)) > 0) {
    }
    // EBUSY: a method that runs the main run loop (to let time pass) is still being
    // answered; what arrived meanwhile is handled when it returns.
    if (r < 0 && r != -EBUSY) {
        nv::syslog::write(std::string("control: lost the device's bus: ") + std::strerror(-r));
        NSRunLoop::mainRunLoop().stop();
    }
}

short pollEvents()
{
    std::uint64_t timeout = 0;
    if (sd_bus_get_timeout(g_server->bus.get(), &timeout) > 0 && timeout == 0)
        processPending(); // messages already read into the buffer do not wake poll
    // Asked after processPending, since handling messages can queue replies that change what the
    // bus waits for. On an error nothing is waited for.
    int events = sd_bus_get_events(g_server->bus.get());
    return events < 0 ? short(0) : static_cast<short>(events);
}

} // namespace

Result<void> serveControlInterface(const ProcessIdentity& process)
{
    if (g_server)
        return Error{"control: the control interface is already served"};
    auto bus = notify::openBusClient(notify::busAddress());
    if (!bus)
        return bus.error().within("control: cannot reach the device's bus");

    auto* server = new Server{process, std::move(*bus), nullptr}; // serves until exit
    sd_bus_slot* slot = nullptr;
    // The handlers receive this pointer to the identity as their user data, so it points into the
    // heap object and not at the caller's argument.
    int r = sd_bus_add_object_vtable(server->bus.get(), &slot, kObjectPath, kProcessInterface, kProcessVtable,
                                     &server->process);
    if (r >= 0) {
        server->object.reset(slot);
        // The name is requested after the object is in place, so whoever sees the name can already
        // call its methods. Without flags the request does not queue: a name owned by another
        // process is an error.
        r = sd_bus_request_name(server->bus.get(), busName(process.executableName).c_str(), 0);
    }
    if (r < 0) {
        // Drops the slot and the connection together; g_server is still null, so serving can be
        // tried again.
        delete server;
        return Error{"control: cannot serve " + busName(process.executableName) + ": " + std::strerror(-r)};
    }
    // Set before the descriptor is added, because both run loop callbacks use it unchecked.
    g_server = server;
    NSRunLoop::mainRunLoop().addFileDescriptor(sd_bus_get_fd(server->bus.get()), pollEvents,
                                               [](short) {
                                                   noteControlDispatch();
                                                   processPending();
                                               });
    watchScreenActivity(server->bus.get());
    return {};
}

// Null until serveControlInterface has succeeded. The server keeps ownership of the bus.
sd_bus* servedBus()
{
    return g_server ? g_server->bus.get() : nullptr;
}

} // namespace nv::device::control
