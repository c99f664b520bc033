// nivoractl: looks at and changes the state of a simulated device the way the
// system's processes see it: settings, the template library and the screen slots;
// it also runs the device's notification bus, posts and observes on it, and renders
// what a slot's scene shows. It writes as the preferences panel does.

#include "model/NivoraDeliverable.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/CommandModule.h"

#include <filesystem>
#include <iostream>
#include <optional>

namespace {

using namespace nivoractl;

// The groups built in; the others come from the module (CommandModule.h), loaded only
// when one of them is named or the whole help is asked for.
const CommandGroup* const kGroups[] = {&settingsCommands, &boardCommands, &slotCommands, &notifyCommands};

bool isHelp(const std::string& argument) { return argument == "--help" || argument == "-h"; }

void printHelp(std::ostream& out)
{
    out << "usage: nivoractl --root DIR GROUP COMMAND [ARGUMENT...]\n"
           "       nivoractl demo DIR\n"
           "       nivoractl [GROUP] --help\n"
           "Works on the device folder DIR as the system's processes see it, writing as the\n"
           "preferences panel does. Bad input exits with status 2 and changes nothing; a file\n"
           "that cannot be written exits with status 1.\n";
    for (const CommandGroups groups : {CommandGroups(kGroups), moduleGroups()}) {
        for (const CommandGroup* group : groups) {
            out << "\n";
            printGroupHelp(out, *group);
        }
    }
}

const CommandGroup& groupNamed(const std::string& name)
{
    for (const CommandGroup* group : kGroups)
        if (group->name == name)
            return *group;
    for (const CommandGroup* group : moduleGroups())
        if (group->name == name)
            return *group;
    throw CommandError("unknown command '" + name + "' (try nivoractl --help)");
}

int run(std::vector<std::string> arguments)
{
    if (arguments.empty() || isHelp(arguments[0])) {
        printHelp(arguments.empty() ? std::cerr : std::cout);
        return arguments.empty() ? 2 : 0;
    }
    std::optional<std::filesystem::path> root;
    if (arguments[0] == "--root") {
        if (arguments.size() < 2)
            throw CommandError("--root needs the device folder: nivoractl --root DIR COMMAND...");
        root = arguments[1];
        arguments.erase(arguments.begin(), arguments.begin() + 2);
        if (arguments.empty())
            throw CommandError("no command given (try nivoractl --help)");
    }
    const CommandGroup& group = groupNamed(arguments[0]);
    arguments.erase(arguments.begin());
    if (!arguments.empty() && isHelp(arguments[0])) {
        printGroupHelp(std::cout, group);
        return 0;
    }

    nv::syslog::setProcessName("nivoractl");
    NivoraSetDeliverable(NivoraDeliverable::panel);
    if (group.needsDeviceRoot) {
        if (!root)
            throw CommandError("the device folder is required first: nivoractl --root DIR COMMAND...");
        if (!std::filesystem::is_directory(*root))
            throw CommandError("--root " + root->string() + ": no such folder");
        nv::devicefs::setRoot(*root);
    } else if (root) {
        throw CommandError(std::string(group.name) + " makes its own device folder; run it without --root");
    }
    runGroup(group, arguments);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ExitStatus& status) {
        return status.code;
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
