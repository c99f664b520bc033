#pragma once
// The device's live window: the screen as the device composes it, moving in real
// time, used with the mouse and keyboard. The window asks the device for a frame at
// the display's rate while anything on the screen changes and sleeps while nothing
// does, until a process of the device says its screen changed. A press, move and
// release of the mouse button are a finger on the screen; the wheel drags a finger
// as a scroll; typed text goes to the phone's focused field; the keys of
// ViewerKeys.h stand for its buttons. Closing the window leaves the device running.

#include "platform/foundation/Result.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <optional>

namespace nv::sim {

class ControlClient;

struct LiveWindowOptions {
    double scale = 1; // window pixels per screen point
    // For measuring: the window closes by itself after this long.
    std::optional<std::chrono::milliseconds> closeAfter;
};

struct LiveWindowCounts {
    std::int64_t framesAsked = 0; // frames the device was asked for
    std::int64_t framesShown = 0; // of those, frames that changed the window
};

// Opens the window on the running device and returns when it is closed. Errors:
// the device cannot be watched (not running, on the virtual clock) or no window can
// be opened (no display). What the device refuses to do on input (a tap where no
// view takes it) is written to `messages`.
Result<LiveWindowCounts> runLiveWindow(ControlClient& device, const LiveWindowOptions& options, std::ostream& messages);

} // namespace nv::sim
