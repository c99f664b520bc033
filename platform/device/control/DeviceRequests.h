#pragma once
// A process asking the device for a move, as a person's action inside it does: a
// tap on an application's icon opens the application, the shell's lock-button press
// locks the device, a swipe up on the lock screen unlocks it, the call screen's
// buttons answer and end calls. The request names one of the supervisor's control
// methods whose arguments are texts ("Open", "Press", "Unlock", "Call") and is sent
// without waiting for the answer, since the device may be calling this very process
// at that moment; what the device then does reaches the process as device events.

#include "platform/foundation/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace nv::device::control {

// An error when the process serves no control interface (it runs outside a device).
Result<void> askDevice(std::string_view method, const std::vector<std::string>& arguments = {});

} // namespace nv::device::control
