#pragma once
// The device commands' connection to the running device, and how its answers become
// nivoractl's errors.

#include "sim/control/ControlClient.h"
#include "sim/nivoractl/CommandGroup.h"

#include <string>
#include <type_traits>
#include <utility>

namespace nivoractl {

inline nv::sim::ControlClient connected()
{
    auto client = nv::sim::ControlClient::connect();
    if (!client)
        throw CommandError(client.error().message);
    return std::move(*client);
}

// The client's errors are answers about the input (an unknown application, a process
// that is not running): bad input, exit status 2.
template <typename T>
T checked(nv::Result<T> result, const std::string& command)
{
    if (!result)
        throw CommandError(command + ": " + result.error().message);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace nivoractl
