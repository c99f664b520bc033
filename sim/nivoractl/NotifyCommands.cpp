// notify post NAME | observe NAME... [--count N] [--timeout S]: system-wide
// notifications on the device's bus, as another application of the phone posts them.

#include "platform/dispatch/NSRunLoop.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "sim/nivoractl/CommandGroup.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <stdexcept>

namespace nivoractl {
namespace {

// Reads arguments[0] without a check and so relies on the argument count of 1 in kCommands.
void post(const std::vector<std::string>& arguments, const std::string&)
{
    // A bus that is not running is an answer at once, not a wait.
    if (auto posted = nv::notify::DarwinNotifyCenter::shared().post(arguments[0]); !posted)
        throw CommandError("notify post: " + posted.error().message);
}

struct ObserveOptions {
    std::vector<std::string> names;
    // An empty count or timeout means no limit; zero is not used for that, and parseObserve
    // refuses it.
    std::optional<unsigned long> count;
    std::optional<double> timeout;
};

// Names and options may be mixed: "A --count 2 B" gives the names A and B and a count of 2. A
// repeated option keeps its last value, a repeated name is kept twice, and a word that is neither
// option is taken as a name.
ObserveOptions parseObserve(const std::vector<std::string>& arguments, const std::string& usage)
{
    ObserveOptions options;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--count" || argument == "--timeout") {
            // Tested before ++i below, which would otherwise step past the last argument.
            if (i + 1 == arguments.size())
                throw CommandError(argument + " needs a value; " + usage);
            const std::string& value = arguments[++i];
            char* end = nullptr;
            if (argument == "--count") {
                unsigned long count = std::strtoul(value.c_str(), &end, 10);
                // strtoul accepts a minus sign and wraps the number round, so "-1" would become a
                // huge count; hence the look at the first character.
                if (value.empty() || *end || value[0] == '-' || count == 0)
                    throw CommandError("--count " + value + ": expected a whole number above 0");
                options.count = count;
            } else {
                double seconds = std::strtod(value.c_str(), &end);
                // strtod also reads "inf" and "nan", which are no length of time for a timer.
                if (value.empty() || *end || !std::isfinite(seconds) || seconds <= 0)
                    throw CommandError("--timeout " + value + ": expected a number of seconds above 0");
                options.timeout = seconds;
            }
        } else {
            options.names.push_back(argument);
        }
    }
    if (options.names.empty())
        throw CommandError(usage);
    return options;
}

// Registers an observer for each name, then gives control to the main run loop; from there only
// the callbacks act, and they share the locals by reference. The loop ends when a callback stops
// it; with neither limit given, none of them does.
void observe(const std::vector<std::string>& arguments, const std::string& usage)
{
    const ObserveOptions options = parseObserve(arguments, usage);
    auto& center = nv::notify::DarwinNotifyCenter::shared();
    NSRunLoop& loop = NSRunLoop::mainRunLoop();
    unsigned long received = 0;
    for (const std::string& name : options.names) {
        auto added = center.addObserver(&received, name, [&](const std::string& delivered) {
            std::cout << printable(delivered) << std::endl; // one line each, as it arrives
            // With --count 2 the first delivery makes received 1 and the loop goes on; the second
            // makes it 2 and stops it.
            if (options.count && ++received == *options.count)
                loop.stop();
        });
        // One name that cannot be registered ends the command before the loop starts, rather than
        // leaving it to wait for the others alone.
        if (!added)
            throw CommandError("notify observe: " + added.error().message);
    }
    // Tells the two ways out of the loop apart: reaching the count returns normally, while a
    // timeout is thrown below, once the loop has returned and not from inside the timer's
    // callback.
    bool timedOut = false;
    std::shared_ptr<NSTimer> timer;
    if (options.timeout)
        timer = NSTimer::scheduledTimer(*options.timeout, false, [&](NSTimer*) {
            timedOut = true;
            loop.stop();
        });
    loop.run();
    if (timedOut)
        throw std::runtime_error("notify observe: " + std::to_string(received) + " of the names within the timeout");
}

constexpr Command kCommands[] = {
    {"post", "NAME", 1, "posts NAME system-wide, as another application of the phone does", post},
    {"observe", "NAME... [--count N] [--timeout SECONDS]", kAnyArgumentCount,
     "prints each of the NAMEs as it is posted, one a line, until N have arrived (exit status 0)\n"
     "or SECONDS have passed (exit status 1); without either it runs until it is stopped",
     observe},
};

} // namespace

const CommandGroup notifyCommands{"notify", "system-wide notifications on the device's bus", kCommands};

} // namespace nivoractl
