// nivora-device: the supervisor of one device folder (Supervisor.h). Started by
// `nivoractl device boot`, which reads its readiness line on the descriptor given.
//
//   nivora-device --root DIR --programs DIR [--clock real|virtual] [--profile iphone|ipad] [--ready-fd N]

#include "platform/ui/DeviceProfile.h"
#include "sim/supervisor/Supervisor.h"

#include <cstdlib>
#include <iostream>
#include <string>

int main(int argc, char** argv)
{
    nv::sim::SupervisorOptions options;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string flag = argv[i];
        const std::string value = argv[i + 1];
        if (flag == "--root") {
            options.root = value;
        } else if (flag == "--programs") {
            options.programs = value;
        } else if (flag == "--clock" && (value == "real" || value == "virtual")) {
            options.clock = value == "virtual" ? nv::sim::DeviceClock::Virtual : nv::sim::DeviceClock::Real;
        } else if (flag == "--profile" && nv::device::profileNamed(value)) {
            options.profile = value;
        } else if (flag == "--ready-fd") {
            options.readyFd = std::atoi(value.c_str());
        } else {
            std::cerr << "nivora-device: unknown argument " << flag << "\n";
            return 2;
        }
    }
    if (options.root.empty() || options.programs.empty() || argc % 2 == 0) {
        std::cerr << "usage: nivora-device --root DIR --programs DIR [--clock real|virtual] [--profile iphone|ipad] "
                     "[--ready-fd N]\n";
        return 2;
    }
    return nv::sim::runSupervisor(options);
}
