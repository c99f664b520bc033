#pragma once
// The extension loader: at process start, before the host's own code runs, a host
// loads the device's extensions meant for it. Each extension is a shared library
// "/Library/Extensions/<name>.so" with "<name>.plist" beside it, whose "Filter"
// dictionary names the bundle identifiers ("Bundles") and/or executables
// ("Executables") it is for. Matching libraries load in sorted name order with
// RTLD_NOW | RTLD_LOCAL and are never unloaded; loading one runs its start-up
// routine. A library that fails to load is logged (one line: its name and the
// loader's error) and skipped.

#include "platform/foundation/PropertyList.h"

#include <string>
#include <string_view>
#include <vector>

namespace nv::device {

inline constexpr std::string_view kExtensionsFolder = "/Library/Extensions";

// Who is loading: the filter of an extension is matched against both.
struct ProcessIdentity {
    std::string bundleIdentifier; // "com.apple.springboard"
    std::string executableName;   // "SpringBoard"
};

// Whether a filter property list (the whole file's value) selects this process.
bool filterSelects(const plist::Value& filterFile, const ProcessIdentity& process);

struct ExtensionLoadReport {
    std::vector<std::string> loaded; // names, in load order
    std::vector<std::string> failed; // names that matched but did not load
};

ExtensionLoadReport loadExtensions(const ProcessIdentity& process);

} // namespace nv::device
