/*
 * Checks the command line, opens the device connection and hands both the connection and the
 * options to the viewer's live window. A failure the window returns is thrown on as a
 * CommandError. The help text takes its keys and the caller from the viewer's own definitions, so
 * it changes along with them.
 */
#include "sim/nivoractl/DeviceViewCommand.h"

#include "sim/nivoractl/DeviceConnection.h"
#include "sim/viewer/LiveWindow.h"
#include "sim/viewer/ViewerKeys.h"

#include <cmath>
#include <cstdlib>
#include <iostream>

namespace nivoractl {

void deviceView(const std::vector<std::string>& arguments, const std::string& usage)
{
    nv::sim::LiveWindowOptions options;
    if (arguments.size() == 2 && arguments[0] == "--scale") {
        char* end = nullptr;
        options.scale = std::strtod(arguments[1].c_str(), &end);
        // Written as a negated range so that "nan", for which both comparisons are false, is
        // refused as well; *end refuses trailing text such as "2x".
        if (arguments[1].empty() || *end || !(options.scale > 0 && options.scale <= 8))
            throw CommandError("--scale " + arguments[1] + ": expected a number above 0, at most 8");
    } else if (!arguments.empty()) {
        throw CommandError(usage);
    }
    // Connecting comes after the option checks, so a wrong --scale is reported without needing a
    // device.
    auto client = connected();
    auto shown = nv::sim::runLiveWindow(client, options, std::cerr);
    if (!shown)
        throw CommandError("device view: " + shown.error().message);
}

std::string deviceViewKeys()
{
    return "The window of device view: the mouse is a finger (press, drag, release; the wheel scrolls),\n"
           "typing goes to the focused field (Return and Backspace too), and these keys stand for the phone's\n"
           "buttons and events:\n  "
        + nv::sim::viewerKeyMap(", ") + "\n"
        + "(F2 and F6 switch back on the second press; F3's call comes from " + std::string(nv::sim::kViewerCaller) + ")\n";
}

} // namespace nivoractl
