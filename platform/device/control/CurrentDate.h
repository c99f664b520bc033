#pragma once
// The date and time a process of the device shows now. On the virtual clock it is the
// device's start date (DeviceDate.h) plus the device time, the same in every process
// and in every run; on the real clock it is the machine's local time.

#include "platform/device/DeviceDate.h"

namespace nv::device::control {

CalendarDate currentDate();

} // namespace nv::device::control
