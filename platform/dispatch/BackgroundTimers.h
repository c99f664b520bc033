#pragma once
// Timers whose work goes to a background queue wait here, on one timer thread. The
// thread only hands the work to the queue, when the clock says a timer's time has
// come. A virtual clock never says so: its driver (nv::VirtualTimeDriver) fires them,
// so that background timers fire at a known point of the driven time.

#include "platform/dispatch/TimerList.h"

#include <functional>
#include <memory>
#include <optional>

namespace nv::detail {

std::shared_ptr<TimerRecord> scheduleBackgroundTimer(TimePoint deadline, Duration interval, Duration leeway,
                                                     std::function<void()> action);
void cancelBackgroundTimer(const std::shared_ptr<TimerRecord>& timer);
std::optional<TimePoint> nextBackgroundTimerWake();
// Fires the background timers due now; true when any fired.
bool fireDueBackgroundTimers();

} // namespace nv::detail
