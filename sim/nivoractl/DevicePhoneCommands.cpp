/*
 * Turns the phone's events into requests to the running device. Where a command has words to
 * check, it does so before connecting, so a typing error is reported even when no device runs.
 * Each then opens its own connection with connected() and sends one request, whose failure
 * checked() turns into a CommandError that names the command. Only call checks how many words it
 * got; the others rely on the caller for that.
 */
#include "sim/nivoractl/DevicePhoneCommands.h"

#include "sim/device/Hosts.h"
#include "sim/nivoractl/DeviceArguments.h"
#include "sim/nivoractl/DeviceConnection.h"

#include <filesystem>
#include <fstream>

namespace nivoractl::phone {

void call(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.empty())
        throw CommandError(usage);
    const std::string& what = arguments[0];
    // A call that begins needs exactly one non-empty number, as in "incoming 5550100"; the other
    // words stand alone, and an empty number is sent with them.
    const bool begins = what == "incoming" || what == "outgoing";
    const bool follows = what == "alerting" || what == "connect" || what == "hold" || what == "end" || what == "hangup";
    if (!begins && !follows)
        throw CommandError("call " + what + ": expected incoming, outgoing, alerting, connect, hold, end or hangup");
    if (begins && (arguments.size() != 2 || arguments[1].empty()))
        throw CommandError("call " + what + ": expected one NUMBER");
    if (follows && arguments.size() != 1)
        throw CommandError("call " + what + ": takes no more arguments");
    auto client = connected();
    checked(client.phoneCall(what, begins ? arguments[1] : ""), "device call");
}

void ringtonePicker(const std::vector<std::string>&, const std::string&)
{
    auto client = connected();
    checked(client.ringtonePicker(), "device ringtone-picker");
}

void power(const std::vector<std::string>& arguments, const std::string&)
{
    const std::string& source = arguments[0];
    if (source != "wired" && source != "wireless" && source != "unplugged")
        throw CommandError("power " + source + ": expected wired, wireless or unplugged");
    auto client = connected();
    checked(client.power(source), "device power");
}

void battery(const std::vector<std::string>& arguments, const std::string&)
{
    const int percent = arguments::batteryPercent(arguments[0]);
    auto client = connected();
    checked(client.battery(percent), "device battery");
}

void banner(const std::vector<std::string>& arguments, const std::string&)
{
    if (!nv::sim::bannerDisplayName(arguments[0]))
        throw CommandError("banner: unknown bundle identifier " + arguments[0]);
    auto client = connected();
    checked(client.banner(arguments[0], arguments[1]), "device banner");
}

void wallpaper(const std::vector<std::string>& arguments, const std::string&)
{
    std::string path;
    // "none" leaves the path empty. Any other word is made absolute, so that it does not depend on
    // the current directory of whoever reads it; a file really called none can be given as
    // "./none". Opening the stream also tests that the file can be read, which is_regular_file
    // does not.
    if (arguments[0] != "none") {
        path = std::filesystem::absolute(arguments[0]).string();
        if (std::error_code ec; !std::filesystem::is_regular_file(path, ec) || !std::ifstream(path))
            throw CommandError("wallpaper " + arguments[0] + ": cannot read the file");
    }
    auto client = connected();
    checked(client.wallpaper(path), "device wallpaper");
}

} // namespace nivoractl::phone
