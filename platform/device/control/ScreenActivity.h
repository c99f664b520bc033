#pragma once
// Whether what a process shows may have changed since it last drew for a watcher of
// the screen (the device's live window). Anything its main run loop does may change
// it (a timer, posted work, a notification, input through the control interface),
// except the control interface's own questions (a drawing, the view tree, the
// clock), which only read. Each change moves the screen generation on and, once
// between two drawings, the process tells the bus with the signal
// org.nivora.Device.Process.ScreenChanged, so that a watcher that sleeps while
// nothing moves learns when to look again.

#include <cstdint>

struct sd_bus;

namespace nv::device::control {

inline constexpr const char* kScreenChangedSignal = "ScreenChanged";

// Starts counting; the signal goes out on `bus`. Once, from serveControlInterface.
void watchScreenActivity(sd_bus* bus);

// Called by the control interface: each time it takes messages off the bus (this
// is run-loop work that by itself changes nothing), and for each method that
// changes what the process shows.
void noteControlDispatch();
void noteScreenChange();

std::uint64_t screenGeneration();
// A drawing for the watcher was made: the next change is announced again.
void noteScreenDrawn();

} // namespace nv::device::control
