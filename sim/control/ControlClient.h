#pragma once
// The C++ client of a device's control interface (ControlProtocol.h), for nivoractl
// and end-to-end tests: it speaks to the supervisor of the device folder that is
// the current device root, and through it to the device's processes.

#include "platform/foundation/Result.h"
#include "platform/notify/SdBus.h"

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nv::sim {

struct ProcessStatus {
    std::string executable;
    std::string bundleIdentifier;
    pid_t pid = 0;       // 0 when the process is not running
    std::string state;   // "running", "launching", "restarting", "ended", with restarts
    std::string lastEnd; // how it last ended, "killed by signal 9 (KILL)"; empty if never
};

struct HostPing {
    std::string executable;
    std::string bundleIdentifier;
    pid_t pid = 0;
};

class ControlClient {
public:
    // Connects to the running device; an error says when it is not running.
    static Result<ControlClient> connect();

    Result<std::vector<ProcessStatus>> status();
    // Starts the application if it is not running and returns once it has launched.
    Result<void> open(const std::string& bundleIdentifier);
    // Ends the application's process and returns once it has ended.
    Result<void> quit(const std::string& bundleIdentifier);
    // Asks a host process directly.
    Result<HostPing> ping(const std::string& executable);

private:
    struct MessageUnref {
        void operator()(sd_bus_message* message) const { sd_bus_message_unref(message); }
    };
    using Message = std::unique_ptr<sd_bus_message, MessageUnref>;
    using Arguments = std::function<int(sd_bus_message*)>;

    explicit ControlClient(notify::BusHandle bus) : m_bus(std::move(bus)) {}

    // Calls a method of a process's control object and returns the reply, or the
    // error the process answered with.
    Result<Message> call(const std::string& process, const char* method, const Arguments& arguments = nullptr,
                         std::chrono::seconds timeout = std::chrono::seconds(30));

    notify::BusHandle m_bus;
};

} // namespace nv::sim
