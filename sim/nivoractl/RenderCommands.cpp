// render SLOT --at T --out FILE.png [--landscape] [--scale S]
// demo DIR

#include "model/ScreenSlots.h"
#include "platform/foundation/Text.h"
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

constexpr std::string_view kRenderUsage = "  render SLOT --at SECONDS --out FILE.png [--landscape] [--scale S]\n"
                                          "    builds the slot's board as its extension does, plays it to SECONDS\n"
                                          "    on a virtual clock and writes what the screen shows\n";
constexpr std::string_view kDemoUsage = "  demo DIR   (no --root) makes a fresh device in DIR with a home-screen\n"
                                        "    board of a looping video, a picture and a Chinese label, and renders it\n";

// A number option's value: finite and not negative, else CommandError.
double nonNegativeNumber(const std::string& text, std::string_view option)
{
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0' || !std::isfinite(value) || value < 0)
        throw CommandError("render: " + std::string(option) + " takes a number of 0 or more, not '" + text + "'");
    return value;
}

void render(const std::vector<std::string>& arguments)
{
    const long code = slotCode(arguments[0], "render");
    const auto* slot = nivora::screenSlotForCode(code);
    if (!slot)
        throw CommandError("render: choose one slot, not all");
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
        const std::string& value = arguments[++i];
        if (option == "--at")
            at = nonNegativeNumber(value, option);
        else if (option == "--out")
            out = value;
        else if ((scale = nonNegativeNumber(value, option)) == 0 || scale > 4)
            throw CommandError("render: --scale takes a number above 0 and up to 4");
    }
    if (!at || !out)
        throw CommandError("usage: nivoractl --root DIR render SLOT --at SECONDS --out FILE.png");
    auto rendered = nv::sim::renderSlot(std::string(slot->identifier), landscape, scale, {{*at, *out}});
    if (!rendered)
        throw CommandError("render: " + rendered.error().message);
    std::cout << *out << "\n";
}

} // namespace

const CommandGroup renderCommands{"render", kRenderUsage, &render};

int runDemo(const std::vector<std::string>& arguments)
{
    if (arguments.size() != 1)
        throw CommandError("usage: nivoractl demo DIR");
    auto pictures = nv::sim::runDemo(arguments[0]);
    if (!pictures)
        throw CommandError("demo: " + pictures.error().message);
    std::cout << "Demo device: " << arguments[0] << "/device\nWhat the home screen shows:\n";
    for (const auto& picture : *pictures)
        std::cout << "  " << picture.string() << "\n";
    return 0;
}

std::string_view demoUsage() { return kDemoUsage; }

} // namespace nivoractl
