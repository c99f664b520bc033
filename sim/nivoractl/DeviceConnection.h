#pragma once
// The running device as the device commands reach it: its control client, and the
// client's errors as errors about the input (an unknown application, a process that
// is not running): exit status 2.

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

template <typename T>
T checked(nv::Result<T> result, const std::string& command)
{
    if (!result)
        throw CommandError(command + ": " + result.error().message);
    if constexpr (!std::is_void_v<T>)
        return std::move(*result);
}

} // namespace nivoractl
