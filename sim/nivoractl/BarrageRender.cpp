/*
 * Plays messages and pictures on a virtual clock and writes the pictures as PNG files. parse()
 * turns the option words into moments sorted by time. renderBarrage() builds a window holding the
 * overlay, then moves the clock to each moment in turn and either queues its message or renders
 * the window. Each time is an offset from the start taken just before the loop, so the order made
 * by parse() keeps the clock from being sent backwards.
 */
#include "sim/nivoractl/BarrageRender.h"

#include "platform/dispatch/VirtualTimeDriver.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"
#include "shell/MMBarrage.h"
#include "shell/MMBarrageModel.h"
#include "sim/nivoractl/CommandGroup.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <variant>

namespace nivoractl {
namespace {

// The overlay lies over the upper part of the screen, as over a live video.
constexpr CGFloat kOverlayTop = 100;
constexpr CGFloat kOverlayHeight = 240;
constexpr double kScale = 2;

struct Say {
    std::string text;
};
struct Picture {
    std::string path;
};
struct Moment {
    double seconds;
    // The order of the alternatives matters: the sort in parse() compares index(), where Say is 0
    // and Picture is 1.
    std::variant<Say, Picture> what;
};

// The whole text must be the number: for "1.5s" strtod stops at the "s" and the text is refused.
// Empty text needs its own test, because there strtod also ends at the terminator, and "inf" and
// "nan" parse but fail isfinite().
double seconds(const std::string& text, const std::string& option)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0)
        throw CommandError("render barrage: " + option + " takes a number of seconds of 0 or more, not '" + text + "'");
    return value;
}

std::vector<Moment> parse(const std::vector<std::string>& arguments, long& tracks)
{
    std::vector<Moment> moments;
    double pendingAt = -1; // the time of an --at still waiting for its --out; none when negative
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        // An unknown option counts as taking one value here, which does no harm, as the next test
        // refuses it.
        const size_t values = option == "--say" ? 2 : 1;
        if (option != "--tracks" && option != "--say" && option != "--at" && option != "--out")
            throw CommandError("render barrage: unknown option '" + option + "'");
        // The last value's index must lie inside the list: a --say at index 0 of two words gives 0
        // + 2 >= 2 and is refused before arguments[i + 2] is read.
        if (i + values >= arguments.size())
            throw CommandError("render barrage: " + option + " needs " + (values == 2 ? "a time and a text" : "a value"));
        const std::string& value = arguments[i + 1];
        if (option == "--tracks") {
            char* end = nullptr;
            tracks = std::strtol(value.c_str(), &end, 10);
            if (value.empty() || *end != '\0')
                throw CommandError("render barrage: --tracks takes a whole number, not '" + value + "'");
        } else if (option == "--say") {
            moments.push_back({seconds(value, option), Say{arguments[i + 2]}});
        } else if (option == "--at") {
            // Two --at in a row would silently drop the first time, so the second is refused while
            // one is pending.
            if (pendingAt >= 0)
                throw CommandError("render barrage: each --at needs its --out");
            pendingAt = seconds(value, option);
        } else {
            if (pendingAt < 0)
                throw CommandError("render barrage: --out follows its --at");
            moments.push_back({pendingAt, Picture{value}});
            // Each --at serves one --out, so a second --out needs a time of its own.
            pendingAt = -1;
        }
        i += values;
    }
    // Refuses a last --at left without its --out, and a list with no picture at all, such as a
    // lone --say, which would write nothing.
    if (pendingAt >= 0 || std::none_of(moments.begin(), moments.end(),
                                  [](const Moment& m) { return std::holds_alternative<Picture>(m.what); }))
        throw CommandError(kRenderBarrageUsage);
    // In time order; at the same moment a message goes in before a picture is taken.
    std::stable_sort(moments.begin(), moments.end(), [](const Moment& a, const Moment& b) {
        // Moments equal in both time and kind keep their order on the command line, since the sort
        // is stable.
        return a.seconds < b.seconds || (a.seconds == b.seconds && a.what.index() < b.what.index());
    });
    return moments;
}

} // namespace

void renderBarrage(const std::vector<std::string>& arguments)
{
    long tracks = 3;
    const std::vector<Moment> moments = parse(arguments, tracks);

    nv::VirtualTimeDriver time;
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto window = UIView::create<UIWindow>(screen);
    window->setBackgroundColor(UIColor::colorWithRed(0.12, 0.14, 0.2, 1));
    window->makeKeyAndVisible();
    auto overlay = UIView::create<MMBarrage>(CGRectMake(0, kOverlayTop, screen.size.width, kOverlayHeight));
    overlay->setTrackCount(tracks);
    window->addSubview(overlay);

    const auto start = nv::now();
    for (const Moment& moment : moments) {
        time.advanceTo(start + nv::seconds(moment.seconds));
        if (const auto* say = std::get_if<Say>(&moment.what)) {
            auto message = objc::make<MMBarrageModel>();
            message->message = say->text;
            overlay->addBarrage(message);
            continue;
        }
        const std::string& path = std::get<Picture>(moment.what).path;
        // Messages added since the last picture may have changed the layout, so it is brought up
        // to date before drawing.
        UIWindow::layoutAllWindows();
        const auto surface = nv::render::renderWindow(*window, kScale, nv::now());
        // A failed write ends the command here; pictures written for earlier moments stay on disk,
        // and their paths are already printed.
        if (auto written = nv::render::writePNG(surface.get(), path); !written)
            throw WriteError("render barrage: " + written.error().message);
        std::cout << path << "\n";
    }
}

} // namespace nivoractl
