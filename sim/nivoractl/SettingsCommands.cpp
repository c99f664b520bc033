// settings get KEY | set KEY VALUE | list

#include "model/MMLocalSettingManager.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>

namespace nivoractl {
namespace {

constexpr std::string_view kUsage = "  settings get KEY\n"
                                    "  settings set KEY VALUE\n"
                                    "  settings list\n";

void get(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 1, "settings get KEY");
    std::cout << MMLocalSettingManager::shared().getValueForKey(arguments[1]) << "\n";
}

void set(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 2, "settings set KEY VALUE");
    const std::string& key = arguments[1];
    const std::string& value = arguments[2];
    if (key.empty())
        throw CommandError("settings set: the key is empty");
    auto& settings = MMLocalSettingManager::shared();
    settings.saveValue(value, key);
    // The store is silent about failed writes; the tool is not.
    if (settings.getValueForKey(key) != value)
        throw WriteError("settings set: could not write " + key + " into the device's settings");
}

// Values longer than this are shortened in the listing (the preview image is a whole
// JPEG); "settings get" prints them whole.
constexpr size_t kLongestListedValue = 100;

void listFile(std::string_view devicePath)
{
    if (!nv::files::exists(devicePath))
        return;
    auto content = nv::plist::readFile(devicePath);
    if (!content || !content->dictionary()) {
        std::cerr << "nivoractl: " << devicePath << " is not a settings dictionary; every key reads as empty\n";
        return;
    }
    for (const auto& entry : *content->dictionary()) {
        std::string value = entry.value.string() ? *entry.value.string() : nv::plist::description(entry.value);
        if (value.size() > kLongestListedValue)
            value = value.substr(0, 40) + "... (" + std::to_string(value.size()) + " bytes)";
        std::cout << printable(entry.key) << "\t" << printable(value) << "\n";
    }
}

void list(const std::vector<std::string>& arguments)
{
    expectArguments(arguments, 0, "settings list");
    listFile(MMLocalSettingManager::kSettingsFile);
    listFile(MMLocalSettingManager::kPreviewImageFile);
}

void run(const std::vector<std::string>& arguments)
{
    const std::string& command = arguments[0];
    if (command == "get")
        return get(arguments);
    if (command == "set")
        return set(arguments);
    if (command == "list")
        return list(arguments);
    throw CommandError("settings: unknown command '" + command + "' (expected get, set or list)");
}

} // namespace

const CommandGroup settingsCommands{"settings", kUsage, run};

} // namespace nivoractl
