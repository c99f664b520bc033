/*
 * Turns command words into numbers and finger paths without contacting the device. number() is the
 * base of the other numeric checks except the battery's, which takes digits only. Drags and swipes
 * both end in strokeBetween(), which spreads points evenly over the duration; a tap is just two
 * points at one place.
 */
#include "sim/nivoractl/DeviceArguments.h"

#include "platform/ui/TouchDriver.h"
#include "sim/nivoractl/CommandGroup.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace nivoractl::arguments {
namespace {

// A finger's stroke from (x1, y1) to (x2, y2) over `duration` seconds.
std::vector<nv::sim::StrokePoint> strokeBetween(double x1, double y1, double x2, double y2, double duration)
{
    std::vector<nv::sim::StrokePoint> path{{x1, y1, 0}};
    // At a sixtieth of a second per step, 0.3 s gives 18 steps, so 19 points with the first. At
    // least one step is kept, so that even the shortest drag reaches its end point.
    const int steps = std::max(1, static_cast<int>(std::lround(duration / nv::ui::TouchDriver::kMoveStep)));
    for (int i = 1; i <= steps; ++i) {
        // Exactly 1 at the last step, so the path ends at the full duration.
        const double f = static_cast<double>(i) / steps;
        path.push_back({x1 + (x2 - x1) * f, y1 + (y2 - y1) * f, duration * f});
    }
    return path;
}

} // namespace

double number(const std::string& text, const std::string& what)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // Trailing characters, empty text, infinity and NaN are refused; a minus sign is accepted, and
    // callers that need a lower bound test it themselves.
    if (text.empty() || *end || !std::isfinite(value))
        throw CommandError(what + " " + text + ": expected a number");
    return value;
}

double seconds(const std::string& text, const std::string& what)
{
    const double value = number(text, what);
    if (value < 0)
        throw CommandError(what + " " + text + ": expected a number of seconds, at least 0");
    return value;
}

std::vector<nv::sim::StrokePoint> tap(const std::string& x, const std::string& y)
{
    const double px = number(x, "x");
    const double py = number(y, "y");
    return {{px, py, 0}, {px, py, nv::ui::TouchDriver::kTapHold}};
}

std::vector<nv::sim::StrokePoint> drag(const std::vector<std::string>& words, const std::string& usage)
{
    if (words.size() != 4 && words.size() != 5)
        throw CommandError(usage);
    const double duration = words.size() == 5 ? number(words[4], "seconds") : 0.3;
    // The upper limit also bounds the number of points strokeBetween() makes. Zero is refused
    // here, although seconds() would take it.
    if (duration <= 0 || duration > kLongestDrag)
        throw CommandError("drag: the duration must be above 0 seconds, at most " + std::to_string(static_cast<int>(kLongestDrag)));
    return strokeBetween(number(words[0], "x1"), number(words[1], "y1"), number(words[2], "x2"),
                         number(words[3], "y2"), duration);
}

std::vector<nv::sim::StrokePoint> swipe(const std::string& direction, double w, double h)
{
    // On a screen of 390 by 844 points, "left" runs from x 312 to 78 at y 422, and "up" runs from
    // y 633 to 211 at x 195.
    std::array<double, 4> line;
    if (direction == "left")
        line = {w * 0.8, h / 2, w * 0.2, h / 2};
    else if (direction == "right")
        line = {w * 0.2, h / 2, w * 0.8, h / 2};
    else if (direction == "up")
        line = {w / 2, h * 0.75, w / 2, h * 0.25};
    else if (direction == "down")
        line = {w / 2, h * 0.25, w / 2, h * 0.75};
    else
        throw CommandError("swipe " + direction + ": expected left, right, up or down");
    return strokeBetween(line[0], line[1], line[2], line[3], nv::ui::TouchDriver::kSwipeDuration);
}

int batteryPercent(const std::string& text)
{
    int percent = -1;
    // Digits only, because stoi would also take a sign or leading blanks; at most three, so it
    // cannot overflow. Text that fails leaves percent at -1 and is refused below, as are 101 to
    // 999.
    const bool digits = !text.empty() && text.size() <= 3 && text.find_first_not_of("0123456789") == std::string::npos;
    if (digits)
        percent = std::stoi(text);
    if (percent < 0 || percent > 100)
        throw CommandError("battery " + text + ": expected a whole percentage from 0 to 100");
    return percent;
}

} // namespace nivoractl::arguments
