// bus start | stop | status: the device's notification bus.

#include "platform/notify/NotificationBus.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>
#include <stdexcept>

namespace nivoractl {
namespace {

constexpr std::string_view kUsage = "  bus start\n"
                                    "  bus stop\n"
                                    "  bus status\n";

void report(const nv::notify::BusInfo& bus)
{
    std::cout << "the notification bus is running: pid " << bus.pid << ", " << bus.address << "\n";
}

void start(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 0, "bus start");
    auto started = nv::notify::startBus();
    if (!started)
        throw std::runtime_error("bus start: " + started.error().message);
    report(*started);
}

void stop(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 0, "bus stop");
    if (auto stopped = nv::notify::stopBus(); !stopped)
        throw CommandError("bus stop: " + stopped.error().message);
    std::cout << "the notification bus stopped\n";
}

void status(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 0, "bus status");
    auto running = nv::notify::busStatus();
    if (!running)
        throw CommandError("bus status: " + running.error().message);
    report(*running);
}

void run(const std::vector<std::string>& arguments)
{
    const std::string& command = arguments[0];
    if (command == "start")
        return start(arguments);
    if (command == "stop")
        return stop(arguments);
    if (command == "status")
        return status(arguments);
    throw CommandError("bus: unknown command '" + command + "' (expected start, stop or status)");
}

} // namespace

const CommandGroup busCommands{"bus", kUsage, run};

} // namespace nivoractl
