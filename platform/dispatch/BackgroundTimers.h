#pragma once
// Timers whose work goes to a background queue wait here, on one timer thread. The
// thread only hands the work to the queue. Under a virtual clock the thread leaves
// them alone and the test's driver fires them (nv::test::VirtualTime), so that
// background timers fire at a known point of the test.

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
