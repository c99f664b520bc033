/*
 * Loads the module beside the running program, asks its entry function for the command groups and
 * keeps the answer for later calls.
 */
#include "sim/nivoractl/CommandModule.h"

#include <dlfcn.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace nivoractl {

CommandGroups moduleGroups()
{
    // Runs once, at the first call. If it throws, the static stays uninitialized and the next call
    // tries again.
    static const CommandGroups groups = [] {
        const std::filesystem::path path
            = std::filesystem::read_symlink("/proc/self/exe").parent_path() / NIVORACTL_MODULE_FILE;
        // Kept loaded for the rest of the process: its groups are used until exit.
        void* module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        // RTLD_NOW binds the functions at load, so an unresolved one is reported here and not in
        // the middle of a command.
        if (!module)
            throw std::runtime_error(std::string("cannot load the device and render commands: ") + ::dlerror());
        const auto entry = reinterpret_cast<ModuleEntry>(::dlsym(module, kModuleEntryName));
        if (!entry)
            throw std::runtime_error(path.string() + " has no " + kModuleEntryName);
        size_t count = 0;
        const CommandGroup* const* groups = entry(&count);
        return CommandGroups(groups, count);
    }();
    return groups;
}

} // namespace nivoractl
