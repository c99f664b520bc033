#include "sim/device/Hosts.h"

namespace nv::sim {

std::optional<HostApplication> hostWithBundle(std::string_view bundleIdentifier)
{
    for (const auto& host : kHostApplications) {
        if (host.bundleIdentifier == bundleIdentifier)
            return host;
    }
    return std::nullopt;
}

std::optional<HostApplication> hostWithExecutable(std::string_view executable)
{
    for (const auto& host : kHostApplications) {
        if (host.executable == executable)
            return host;
    }
    return std::nullopt;
}

} // namespace nv::sim
