#pragma once
// What the device commands make of their words before they reach the device:
// numbers, a finger's path for a tap, a drag or a swipe, a battery level. Each
// throws CommandError for words it cannot take, so a command refuses its input
// before it connects to the device.

#include "sim/control/ControlClient.h"

#include <string>
#include <vector>

namespace nivoractl::arguments {

// A finite number, the whole text.
double number(const std::string& text, const std::string& what);

// A duration in seconds: a number, at least 0.
double seconds(const std::string& text, const std::string& what);

// A tap at (X, Y): the finger down, then up after the tap's hold.
std::vector<nv::sim::StrokePoint> tap(const std::string& x, const std::string& y);

// A drag: X1 Y1 X2 Y2 [SECONDS] (0.3 s by default, at most kLongestDrag), with a
// movement event every sixtieth of a second, as a touch screen reports them. The
// limit keeps the path a size the device takes in one call (a minute is 3600 points).
inline constexpr double kLongestDrag = 60;
std::vector<nv::sim::StrokePoint> drag(const std::vector<std::string>& words, const std::string& usage);

// A swipe across the middle of a screen of that size in points, a little more than
// half its size: left, right, up or down.
std::vector<nv::sim::StrokePoint> swipe(const std::string& direction, double width, double height);

// A battery level: a whole percentage from 0 to 100.
int batteryPercent(const std::string& text);

} // namespace nivoractl::arguments
