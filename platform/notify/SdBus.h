#pragma once
// Owning handles for sd-bus objects, and the text and error helpers the bus needs.

#include "platform/foundation/Result.h"

#include <systemd/sd-bus.h>

#include <memory>
#include <string>
#include <string_view>

namespace nv::notify {

struct BusCloser {
    void operator()(sd_bus* bus) const { sd_bus_flush_close_unref(bus); }
};
struct SlotReleaser {
    void operator()(sd_bus_slot* slot) const { sd_bus_slot_unref(slot); }
};

using BusHandle = std::unique_ptr<sd_bus, BusCloser>;
using SlotHandle = std::unique_ptr<sd_bus_slot, SlotReleaser>;

// A D-Bus address for a unix socket, with the path escaped as addresses require.
std::string unixSocketAddress(std::string_view path);
// `text` with every byte outside [A-Za-z0-9._-] written as %XX: safe to quote in a
// match rule, where sd-bus and the bus daemon read backslashes differently.
std::string matchSafeText(std::string_view text);
// The error for a negative code sd-bus returned: "<what>: <reason>", its kind from
// the errno value (a bus that is not there is NotFound).
Error busError(int negativeErrno, std::string_view what);

// Connects to the bus at `address` as a client and waits for its welcome, so a bus
// that does not answer fails here.
Result<BusHandle> openBusClient(const std::string& address);

} // namespace nv::notify
