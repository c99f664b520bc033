// nivoractl: looks at and changes the state of a simulated device the way the
// system's processes see it: settings, the template library and the screen slots;
// it also runs the device's notification bus and posts and observes on it.
// It writes as the preferences panel does.

#include "model/NivoraDeliverable.h"
#include "platform/foundation/DeviceFileSystem.h"
#include "platform/foundation/SystemLog.h"
#include "sim/nivoractl/CommandGroup.h"

#include <filesystem>
#include <iostream>

namespace {

using namespace nivoractl;

const CommandGroup* const kGroups[] = {
    &settingsCommands,
    &boardCommands,
    &slotCommands,
    &busCommands,
    &notifyCommands,
    &renderCommands,
};

void printUsage(std::ostream& out)
{
    out << "usage: nivoractl --root DIR COMMAND...\n"
           "Works on the device folder DIR. Commands:\n";
    for (const CommandGroup* group : kGroups)
        out << group->usage;
    out << "or: nivoractl demo DIR\n" << demoUsage();
}

int run(std::vector<std::string> arguments)
{
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        printUsage(arguments.empty() ? std::cerr : std::cout);
        return arguments.empty() ? 2 : 0;
    }
    nv::syslog::setProcessName("nivoractl");
    NivoraSetDeliverable(NivoraDeliverable::panel);
    if (arguments[0] == "demo")
        return runDemo({arguments.begin() + 1, arguments.end()});
    if (arguments[0] != "--root" || arguments.size() < 2)
        throw CommandError("the device folder is required first: nivoractl --root DIR COMMAND...");
    const std::filesystem::path root = arguments[1];
    if (!std::filesystem::is_directory(root))
        throw CommandError("--root " + root.string() + ": no such folder");
    arguments.erase(arguments.begin(), arguments.begin() + 2);
    if (arguments.empty())
        throw CommandError("no command given (try nivoractl --help)");

    nv::devicefs::setRoot(root);

    const std::string groupName = arguments[0];
    arguments.erase(arguments.begin());
    for (const CommandGroup* group : kGroups) {
        if (group->name == groupName) {
            if (arguments.empty())
                throw CommandError(groupName + ": no command given (try nivoractl --help)");
            group->run(arguments);
            return 0;
        }
    }
    throw CommandError("unknown command '" + groupName + "' (try nivoractl --help)");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const CommandError& error) {
        std::cerr << "nivoractl: " << error.what() << "\n";
        return 2;
    } catch (const WriteError& error) {
        std::cerr << "nivoractl: " << error.what() << "\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "nivoractl: " << error.what() << "\n";
        return 1;
    }
}
