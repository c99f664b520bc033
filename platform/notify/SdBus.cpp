/*
 * Opens client connections to a D-Bus bus and prepares the addresses, texts and errors that go
 * with them. openBusClient runs its set-up calls as a chain in which the first negative code skips
 * the rest.
 */
#include "platform/notify/SdBus.h"

#include "platform/foundation/SystemError.h"
#include "platform/foundation/Text.h"


namespace nv::notify {

std::string unixSocketAddress(std::string_view path)
{
    return "unix:path=" + nv::text::percentEscaped(path, "-_/.*", nv::text::HexCase::Lower);
}

std::string matchSafeText(std::string_view text)
{
    return nv::text::percentEscaped(text, "._-");
}

Error busError(int negativeErrno, std::string_view what)
{
    // sd-bus returns negated errno values, so -ENOENT is turned back into ENOENT here.
    return systemError(-negativeErrno, what);
}

Result<BusHandle> openBusClient(const std::string& address)
{
    sd_bus* raw = nullptr;
    int r = sd_bus_new(&raw);
    if (r < 0)
        return busError(r, "sd_bus_new");
    // From here the handle owns the connection, so the error return below releases it too.
    BusHandle bus(raw);
    // Names the call last attempted: a failed sd_bus_start is reported as "cannot connect".
    const char* step = "set the address";
    if ((r = sd_bus_set_address(bus.get(), address.c_str())) >= 0) {
        step = "register as a client";
        r = sd_bus_set_bus_client(bus.get(), 1);
    }
    if (r >= 0) {
        step = "set the call timeout";
        r = sd_bus_set_method_call_timeout(bus.get(), 2'000'000); // µs: a hung bus fails quickly
    }
    if (r >= 0) {
        step = "connect";
        r = sd_bus_start(bus.get());
    }
    const char* uniqueName = nullptr;
    if (r >= 0) {
        step = "be welcomed";
        r = sd_bus_get_unique_name(bus.get(), &uniqueName); // waits for the bus's answer
    }
    if (r < 0)
        return busError(r, std::string("cannot ") + step);
    return bus;
}

} // namespace nv::notify
