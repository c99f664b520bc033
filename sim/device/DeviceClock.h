#pragma once
// Which clock a device runs on: the real one, for a person to watch, or the virtual
// one, where time moves only when the device is told to wait.

namespace nv::sim {

enum class DeviceClock { Real, Virtual };

} // namespace nv::sim
