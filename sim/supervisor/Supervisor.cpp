#include "sim/supervisor/Supervisor.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/system/SystemLog.h"
#include "sim/device/DeviceRecords.h"
#include "sim/supervisor/Device.h"

namespace nv::sim {

int runSupervisor(const SupervisorOptions& options)
{
    devicefs::setRoot(options.root);
    nv::syslog::setProcessName(std::string(kSupervisorName));
    // The screen the supervisor composes is the profile's, like every process's.
    if (auto profile = nv::device::profileNamed(options.profile))
        nv::device::setCurrentProfile(*profile);
    return Device(options).run();
}

} // namespace nv::sim
