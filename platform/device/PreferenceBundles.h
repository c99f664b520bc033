#pragma once
// Preference bundles for the Settings app. Each entry "/Library/PreferenceEntries/
// <name>.plist" gives the row's "label", its "bundle" (the folder
// "/Library/PreferenceBundles/<bundle>.bundle") and an optional "icon". A bundle
// holds "Info.plist" naming its principal class ("NSPrincipalClass") and its shared
// library ("CFBundleExecutable"); the library loads on demand, when a person opens
// the entry, and the principal class is then found by name in the runtime.

#include "platform/foundation/Result.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace objc {
class Class;
}

namespace nv::device {

inline constexpr std::string_view kPreferenceEntriesFolder = "/Library/PreferenceEntries";
inline constexpr std::string_view kPreferenceBundlesFolder = "/Library/PreferenceBundles";

struct PreferenceEntry {
    std::string name;   // the entry file's name without ".plist"
    std::string label;
    std::string bundle; // folder name without ".bundle"
    std::optional<std::string> icon;
};

// Every readable entry with a label and a bundle, sorted by name; others are logged
// and left out.
std::vector<PreferenceEntry> preferenceEntries();

// The device path of the bundle's folder.
std::string preferenceBundlePath(std::string_view bundle);

// Loads the bundle's library (once; a second call finds it loaded) and returns its
// principal class. Errors name the bundle and what is wrong: no Info.plist, no
// library, a library that does not load, a principal class it does not define.
Result<objc::Class*> loadPreferenceBundle(std::string_view bundle);

} // namespace nv::device
