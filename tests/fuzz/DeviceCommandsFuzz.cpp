// The words of the device commands that carry numbers (nivoractl device tap, drag,
// swipe, wait, battery), as a person or a scenario writes them: the input is the
// command's words, one a line. What a command accepts is what the device can take:
// finite points, a finger's path in time order and of a size sent in one call, a
// level from 0 to 100.

#include "platform/ui/TouchDriver.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/DeviceArguments.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace arguments = nivoractl::arguments;

void checkPath(const std::vector<nv::sim::StrokePoint>& path)
{
    constexpr double kMostPoints = arguments::kLongestDrag / nv::ui::TouchDriver::kMoveStep + 2;
    if (path.size() < 2 || static_cast<double>(path.size()) > kMostPoints)
        std::abort();
    double time = 0;
    for (const auto& point : path) {
        if (!std::isfinite(point.x) || !std::isfinite(point.y) || !std::isfinite(point.time) || point.time < time)
            std::abort();
        time = point.time;
    }
}

void run(const std::vector<std::string>& words)
{
    const std::string& command = words[0];
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    if (command == "tap" && rest.size() == 2)
        checkPath(arguments::tap(rest[0], rest[1]));
    else if (command == "drag")
        checkPath(arguments::drag(rest, "drag X1 Y1 X2 Y2 [SECONDS]"));
    else if (command == "swipe" && rest.size() == 1)
        checkPath(arguments::swipe(rest[0], 390, 844));
    else if (command == "wait" && rest.size() == 1) {
        const double seconds = arguments::seconds(rest[0], "wait");
        if (!(seconds >= 0) || !std::isfinite(seconds))
            std::abort();
    } else if (command == "battery" && rest.size() == 1) {
        const int percent = arguments::batteryPercent(rest[0]);
        if (percent < 0 || percent > 100)
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> words;
    for (std::string word; std::getline(in, word);)
        words.push_back(word);
    if (words.empty())
        return 0;
    try {
        run(words);
    } catch (const nivoractl::CommandError&) {
        // Refused: the command says why and exits with status 2.
    }
    return 0;
}
