#pragma once
// Everything that waits for a time point (run loops, the background timer thread)
// registers here, so that a change of clock or a move of the virtual clock wakes it
// to look at the time again.

#include <functional>

namespace nv::detail {

using WakeupToken = unsigned long;

WakeupToken addTimeWaiter(std::function<void()> wake);
void removeTimeWaiter(WakeupToken token);
void wakeEverythingWaitingForTime();

} // namespace nv::detail
