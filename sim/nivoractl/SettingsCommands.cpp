// settings get KEY | set KEY VALUE | list

#include "model/MMLocalSettingManager.h"
#include "model/StoredText.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListFile.h"
#include "sim/nivoractl/CommandGroup.h"

#include <iostream>

namespace nivoractl {
namespace {

// Prints only the value, with no note for an absent key, so the output can be used directly by a
// script.
void get(const std::vector<std::string>& arguments, const std::string&)
{
    std::cout << MMLocalSettingManager::shared().getValueForKey(arguments[0]) << "\n";
}

void set(const std::vector<std::string>& arguments, const std::string&)
{
    const std::string& key = arguments[0];
    const std::string& value = arguments[1];
    if (key.empty())
        throw CommandError("settings set: the key is empty");
    auto& settings = MMLocalSettingManager::shared();
    // The store takes the value first and the key second; both are strings, so swapping them would
    // still compile.
    settings.saveValue(value, key);
    // The store is silent about failed writes; the tool is not.
    if (settings.getValueForKey(key) != value)
        throw WriteError("settings set: could not write " + key + " into the device's settings");
}

// Values longer than this are shortened in the listing (the preview image is a whole
// JPEG); "settings get" prints them whole.
constexpr size_t kLongestListedValue = 100;

// Prints one file's entries. Neither a missing file nor an unreadable one throws, so list still
// goes on to the second file; notes go to stderr and leave the listing on stdout unmixed.
void listFile(std::string_view devicePath)
{
    // A file that does not exist simply has no entries to list.
    if (!nv::files::exists(devicePath))
        return;
    auto content = nv::plist::readFile(devicePath);
    // Covers both a file that cannot be read as a property list and one whose top value is
    // something other than a dictionary.
    if (!content || !content->dictionary()) {
        std::cerr << "nivoractl: " << devicePath << " is not a settings dictionary; every key reads as empty\n";
        return;
    }
    for (const auto& entry : *content->dictionary()) {
        std::string value = nivora::storedText(&entry.value, nivora::kAbsentSettingText);
        // A value of 100 bytes is printed whole; one of 101 becomes its first 40 bytes and "...
        // (101 bytes)". The size is taken before value is overwritten.
        if (value.size() > kLongestListedValue)
            value = value.substr(0, 40) + "... (" + std::to_string(value.size()) + " bytes)";
        std::cout << printable(entry.key) << "\t" << printable(value) << "\n";
    }
}

// Two files are read because the preview image is kept apart from the other settings.
void list(const std::vector<std::string>&, const std::string&)
{
    listFile(MMLocalSettingManager::kSettingsFile);
    listFile(MMLocalSettingManager::kPreviewImageFile);
}

// get and set index their arguments unchecked, so the counts 1 and 2 here must stay in step with
// them.
constexpr Command kCommands[] = {
    {"get", "KEY", 1, "prints the value stored under KEY as the extensions read it (an empty line when absent)", get},
    {"set", "KEY VALUE", 2, "stores VALUE under KEY as the panel does (the preview image in its own file)", set},
    {"list", "", 0,
     "prints every key of the settings file and the preview-image file with its value, one a line;\n"
     "values longer than 100 bytes are shortened",
     list},
};

} // namespace

const CommandGroup settingsCommands{"settings", "the settings store shared by every process", kCommands};

} // namespace nivoractl
