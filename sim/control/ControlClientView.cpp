/*
 * Drives a live window: frames and finger movements are calls to the supervisor, while screen
 * changes arrive as signals on the same connection. watchScreenChanges() comes first, as it
 * registers the handler that sets m_screenChanged. The caller then polls busDescriptor() for
 * busEvents() and calls screenChanged(), which dispatches what arrived and takes the flag.
 */
#include "sim/control/ControlClient.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/device/control/ScreenActivity.h"

#include <cstring>
#include <utility>

namespace nv::sim {
namespace {

namespace control = nv::device::control;

const std::string kSupervisor(control::kSupervisorProcess);

std::string malformed(const std::string& process, int negativeErrno)
{
    return process + "'s answer is malformed: " + std::strerror(-negativeErrno);
}

int onScreenChanged(sd_bus_message*, void* flag, sd_bus_error*)
{
    *static_cast<bool*>(flag) = true;
    // Zero leaves the signal to other handlers that may match it too; a positive value would end
    // its handling here.
    return 0;
}

} // namespace

Result<ViewFrame> ControlClient::frame(double scale, const std::string& path)
{
    auto reply = call(kSupervisor, "Frame",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "ds", scale, path.c_str()); });
    if (!reply)
        return reply.error();
    int changed = 0;
    int still = 0;
    if (int r = sd_bus_message_read(reply->get(), "bb", &changed, &still); r < 0)
        return Error{malformed(kSupervisor, r)};
    return ViewFrame{changed != 0, still != 0};
}

Result<std::string> ControlClient::fingerDown(double x, double y)
{
    auto reply = call(kSupervisor, "FingerDown", [&](sd_bus_message* m) { return sd_bus_message_append(m, "dd", x, y); });
    if (!reply)
        return reply.error();
    const char* report = nullptr;
    if (int r = sd_bus_message_read(reply->get(), "s", &report); r < 0)
        return Error{malformed(kSupervisor, r)};
    return std::string(report);
}

Result<void> ControlClient::fingerMove(double x, double y)
{
    auto reply = call(kSupervisor, "FingerMove", [&](sd_bus_message* m) { return sd_bus_message_append(m, "dd", x, y); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::fingerUp(double x, double y)
{
    auto reply = call(kSupervisor, "FingerUp", [&](sd_bus_message* m) { return sd_bus_message_append(m, "dd", x, y); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::watchScreenChanges()
{
    sd_bus_slot* slot = nullptr;
    // The null sender matches the signal from any process. The handler gets the address of the
    // heap flag, which stays valid when the client is moved.
    int r = sd_bus_match_signal(m_bus.get(), &slot, nullptr, control::kObjectPath, control::kProcessInterface,
                                control::kScreenChangedSignal, onScreenChanged, m_screenChanged.get());
    if (r < 0)
        return Error{std::string("cannot hear the device's screen changes: ") + std::strerror(-r)};
    // The match lives as long as its slot is held. A second call replaces the slot and so drops
    // the earlier match.
    m_screenChangeMatch.reset(slot);
    return {};
}

int ControlClient::busDescriptor() const
{
    return sd_bus_get_fd(m_bus.get());
}

short ControlClient::busEvents() const
{
    const int events = sd_bus_get_events(m_bus.get());
    // On an error no events are asked for; poll still reports a hang-up or error on the descriptor
    // by itself.
    return events < 0 ? short(0) : static_cast<short>(events);
}

Result<bool> ControlClient::screenChanged()
{
    int r;
    // Each call handles at most one message, so this repeats until nothing is left. Signals that
    // came in while a call waited for its reply are already queued in memory, where polling the
    // descriptor would not show them.
    while ((r = sd_bus_process(m_bus.get(), nullptr)) > 0) {
    }
    if (r < 0)
        return Error{std::string("lost the device's bus: ") + std::strerror(-r)};
    // Reads and clears in one step: three signals since the last call give one true, and the next
    // call gives false unless another came.
    return std::exchange(*m_screenChanged, false);
}

Result<int> ControlClient::draw(const std::string& executable, int layer, double scale, const std::string& path)
{
    auto reply = call(executable, "Draw", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "ids", layer, scale, path.c_str());
    });
    if (!reply)
        return reply.error();
    int outcome = 0;
    if (int r = sd_bus_message_read(reply->get(), "i", &outcome); r < 0)
        return Error{malformed(executable, r)};
    return outcome;
}

} // namespace nv::sim
