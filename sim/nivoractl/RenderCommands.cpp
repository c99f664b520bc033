// render SLOT --at T --out FILE.png [--landscape] [--scale S]
// demo DIR

#include "model/ScreenSlots.h"
#include "platform/foundation/Text.h"
#include "sim/nivoractl/BarrageRender.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/DemoDevice.h"
#include "sim/nivoractl/SlotNames.h"
#include "sim/nivoractl/SlotRender.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>

namespace nivoractl {
namespace {

// A number option's value: finite and not negative, else CommandError.
double nonNegativeNumber(const std::string& text, std::string_view option)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    // The test for empty text is needed because strtod reads "" as 0 with *end at the terminator,
    // which would pass as a valid number.
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0)
        throw CommandError("render: " + std::string(option) + " takes a number of 0 or more, not '" + text + "'");
    return value;
}

// Reads every option before anything is built, then draws one picture through renderSlot and
// prints its path only once it has been written.
void render(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.empty())
        throw CommandError(usage);
    // Barrage is no slot, so it leaves before the slot lookup; its own options follow the word and
    // are passed on without it.
    if (arguments[0] == "barrage")
        return renderBarrage({arguments.begin() + 1, arguments.end()});
    const long code = slotCode(arguments[0], "render");
    // slotCode also accepts "all", whose code stands for no single slot; that is the case a null
    // slot catches here.
    const auto* slot = nivora::screenSlotForCode(code);
    if (!slot)
        throw CommandError("render: choose one slot, not all");
    // Optional, so that a missing --at can be told from "--at 0", which is a valid moment.
    std::optional<double> at;
    std::optional<std::string> out;
    bool landscape = false;
    double scale = 2;
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        if (option == "--landscape") {
            landscape = true;
            continue;
        }
        if (option != "--at" && option != "--out" && option != "--scale")
            throw CommandError("render: unknown option '" + option + "'");
        if (i + 1 >= arguments.size())
            throw CommandError("render: " + option + " needs a value");
        // Moves i onto the value so that the loop does not read it as the next option. Whatever
        // follows is taken as the value, even a word that begins with dashes.
        const std::string& value = arguments[++i];
        // nonNegativeNumber lets 0 through because --at needs it, so --scale tests for 0 itself: 0
        // and 4.5 are refused, 0.5 and 4 are taken.
        if (option == "--at")
            at = nonNegativeNumber(value, option);
        else if (option == "--out")
            out = value;
        else if ((scale = nonNegativeNumber(value, option)) == 0 || scale > 4)
            throw CommandError("render: --scale takes a number above 0 and up to 4");
    }
    // Checked after the loop because the options may come in any order.
    if (!at || !out)
        throw CommandError(usage);
    // renderSlot takes a list of moments; this command passes a list of one.
    auto rendered = nv::sim::renderSlot(std::string(slot->identifier), landscape, scale, {{*at, *out}});
    if (!rendered)
        throw CommandError("render: " + rendered.error().message);
    std::cout << *out << "\n";
}

// The pictures are listed by the paths runDemo returns; the device line is put together here from
// DIR and must match where runDemo puts the device.
void demo(const std::vector<std::string>& arguments, const std::string&)
{
    auto pictures = nv::sim::runDemo(arguments[0]);
    if (!pictures)
        throw CommandError("demo: " + pictures.error().message);
    std::cout << "Demo device: " << arguments[0] << "/device\nWhat the home screen shows:\n";
    for (const auto& picture : *pictures)
        std::cout << "  " << picture.string() << "\n";
}

// The empty name means that no subcommand word stands between "render" and SLOT. The count is open
// because the options vary, so render checks the arguments itself.
constexpr Command kRender[] = {
    {"", "SLOT --at SECONDS --out FILE.png [--landscape] [--scale S]", kAnyArgumentCount,
     "builds the slot's board into a screen-sized host view as its extension does, plays it to\n"
     "SECONDS on a virtual clock and writes what the screen shows as a PNG (at scale S, 2 unless\n"
     "given, up to 4; --landscape turns the screen); SLOT barrage [--tracks N] [--say SECONDS TEXT]...\n"
     "--at SECONDS --out FILE.png...: a barrage overlay of N tracks (3 unless given) with each TEXT\n"
     "queued at its time, drawn at each --at",
     render},
};

constexpr Command kDemo[] = {
    {"", "DIR", 1,
     "makes a fresh device in DIR (new or empty; no --root) with a home-screen board of a looping\n"
     "video, a framed picture and a Chinese label, and writes what the home screen shows at a\n"
     "few moments as PNG files",
     demo},
};

} // namespace

// The help line leaves out "all", in keeping with render's refusal of it.
const CommandGroup renderCommands{"render", "what a slot's scene shows at a moment", kRender, true,
                                  singleSlotChoices};
const CommandGroup demoCommands{"demo", "a demonstration device", kDemo, false};

} // namespace nivoractl
