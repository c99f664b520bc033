// The device's killall: signals processes of this device only, by the names the
// device recorded when it started them. Each recorded pid is checked (still alive,
// still that name, still working in this device's folder) before it is signalled,
// so another device or an unrelated program with the same name is never touched.
// It never hands over to the system's killall.
//
//   killall [-SIGNAL | -s SIGNAL] NAME...     SIGNAL: a number, KILL or SIGKILL

#include "platform/device/DeviceEnvironment.h"
#include "platform/system/DeviceFileSystem.h"
#include "sim/device/DeviceRecords.h"

#include <signal.h>
#include <string.h>

#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

namespace {

std::optional<int> signalNumber(std::string text)
{
    if (!text.empty() && std::isdigit(static_cast<unsigned char>(text[0]))) {
        char* end = nullptr;
        long number = std::strtol(text.c_str(), &end, 10);
        if (*end || number <= 0 || number >= NSIG)
            return std::nullopt;
        return static_cast<int>(number);
    }
    if (text.starts_with("SIG"))
        text.erase(0, 3);
    for (int number = 1; number < NSIG; ++number) {
        const char* name = ::sigabbrev_np(number);
        if (name && text == name)
            return number;
    }
    return std::nullopt;
}

int usage(const std::string& problem)
{
    std::cerr << "killall: " << problem << "\nusage: killall [-SIGNAL | -s SIGNAL] NAME...\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    const char* root = std::getenv(nv::device::kDeviceRootVariable);
    if (!root || !*root) {
        std::cerr << "killall: not a process of a device (" << nv::device::kDeviceRootVariable << " is not set)\n";
        return 1;
    }
    nv::devicefs::setRoot(root);

    int signal = SIGTERM;
    std::vector<std::string> names;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "-s") {
            if (++i == argc)
                return usage("-s needs a signal");
            argument = std::string("-") + argv[i];
        }
        if (argument.size() > 1 && argument[0] == '-') {
            auto number = signalNumber(argument.substr(1));
            if (!number)
                return usage("unknown signal " + argument.substr(1));
            signal = *number;
        } else {
            names.push_back(argument);
        }
    }
    if (names.empty())
        return usage("no process name given");

    int status = 0;
    for (const std::string& name : names) {
        auto pid = nv::sim::recordedProcess(name);
        if (!pid || ::kill(*pid, signal) != 0) {
            std::cerr << name << ": no process found\n";
            status = 1;
        }
    }
    return status;
}
