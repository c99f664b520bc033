// bus start | stop | status: the device's notification bus.

#include "platform/notify/NotificationBus.h"
#include "sim/device/DeviceRecords.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>
#include <stdexcept>

namespace nivoractl {
namespace {

// Shared by start and status, so both describe the bus in the same line.
void report(const nv::notify::BusInfo& bus)
{
    std::cout << "the notification bus is running: pid " << bus.pid << ", " << bus.address << "\n";
}

void start(const std::vector<std::string>&, const std::string&)
{
    // A bus that does not start is no fault of the input, hence a plain runtime_error instead of a
    // CommandError.
    auto started = nv::notify::startBus();
    if (!started)
        throw std::runtime_error("bus start: " + started.error().message);
    report(*started);
}

void stop(const std::vector<std::string>&, const std::string&)
{
    // Checked before the bus is touched: a running device still depends on it, so the device has
    // to be stopped first.
    if (nv::sim::runningSupervisor())
        throw CommandError("bus stop: the device is running on this bus; stop it with: nivoractl --root DIR device stop");
    if (auto stopped = nv::notify::stopBus(); !stopped)
        throw CommandError("bus stop: " + stopped.error().message);
    std::cout << "the notification bus stopped\n";
}

void status(const std::vector<std::string>&, const std::string&)
{
    auto running = nv::notify::busStatus();
    // Having no bus information to print is an error for this command, so a normal return means
    // that the bus line was printed.
    if (!running)
        throw CommandError("bus status: " + running.error().message);
    report(*running);
}

// Each count is 0, so runGroup() refuses extra words and the functions can leave their parameters
// unnamed.
constexpr Command kCommands[] = {
    {"start", "", 0, "starts the device's bus daemon and prints its process id and address", start},
    {"stop", "", 0, "stops the device's bus daemon", stop},
    {"status", "", 0, "prints the process id and address of the running bus daemon", status},
};

} // namespace

const CommandGroup busCommands{"bus", "the device's notification bus, which carries the system-wide notifications",
                                kCommands};

} // namespace nivoractl
