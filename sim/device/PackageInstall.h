#pragma once
// Installs what a build made into a device, as a package would. In the build folder
// (searched through, build-system folders and the folders "tests" and "bench" below
// it aside, so a test's own extension never reaches a device unasked):
//   - an extension is a shared library "NAME.so" with its filter property list
//     "NAME.plist" beside it (a "Filter" dictionary naming "Bundles" and/or
//     "Executables"); it goes to "/Library/Extensions/NAME.so" and ".plist";
//   - a preference bundle is a folder "BUNDLE.bundle" holding an "Info.plist", with
//     its entry "NAME.plist" beside it (a "label" and the "bundle" name, an optional
//     "icon"); the folder goes to "/Library/PreferenceBundles/", the entry to
//     "/Library/PreferenceEntries/NAME.plist".
// Every file is replaced through a rename, so a process that has a library loaded
// keeps its copy; what the device had and the build does not is left alone.

#include "platform/foundation/Result.h"

#include <filesystem>
#include <string>
#include <vector>

namespace nv::sim {

struct InstalledItem {
    enum class Kind { Extension, PreferenceBundle } kind;
    std::string name;    // NAME
    std::string detail;  // an extension's hosts ("SpringBoard, com.apple.Preferences"); a bundle's label
};

// Installs into the current device root; an error (and nothing installed) when the
// folder cannot be read, holds two items of one name, or holds nothing to install.
Result<std::vector<InstalledItem>> installBuild(const std::filesystem::path& buildFolder);

} // namespace nv::sim
