#pragma once
// What in a layer tree changes with time by itself, without work of the run loop:
// running animations and contents such as a playing video's picture. A watcher that
// redraws a tree at the display's rate compares two readings to learn whether a
// drawing can be spared.

#include <cstdint>
#include <optional>
#include <vector>

class CALayer;

namespace nv::render {

struct TimedContents {
    bool animating = false;
    // CALayer::timedContentsStamp of each shown layer with timed contents, in tree order.
    std::vector<std::optional<std::uint64_t>> stamps;

    // Whether a drawing now would show what one made at `before` showed, as far as
    // time goes: nothing animates, there are timed contents, and each still shows
    // what it showed then. Without timed contents this cannot be told apart from a
    // change that was not announced, so it answers false.
    bool sameAs(const TimedContents& before) const;
    // Whether the same timed contents as at `before` now show something else there
    // (a video moved on to another picture), so that a drawing now differs from one
    // made then.
    bool movedOn(const TimedContents& before) const;
};

// Reads the layers' trees, skipping hidden layers.
TimedContents readTimedContents(const std::vector<const CALayer*>& roots);

} // namespace nv::render
