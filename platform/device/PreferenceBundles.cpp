/*
 * Lists the Settings rows described by the entry files and, as a separate step, loads the code
 * behind one of them. Listing reads property lists only and loads no bundle library. Loading goes
 * from the bundle's Info.plist to the shared library it names, and looks up the principal class
 * last, since that class is defined by the library. Device paths go through devicefs::resolve
 * before the directory iterator or dlopen sees them, while plist::readFile is given the device
 * path itself.
 */
#include "platform/device/PreferenceBundles.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/SystemLog.h"
#include "platform/objc/Runtime.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace nv::device {
namespace {

namespace fs = std::filesystem;

// Null means any of three things: the root is not a dictionary, the key is absent, or its value is
// not a string. The pointer leads into the parsed file, which must outlive it.
const std::string* text(const plist::Value& file, std::string_view key)
{
    const plist::Dictionary* dictionary = file.dictionary();
    const plist::Value* value = dictionary ? dictionary->find(key) : nullptr;
    return value ? value->string() : nullptr;
}

// "Foo.bundle" becomes "Foo" (10 - 7 = 3 characters kept). A name that is nothing but the suffix
// stays whole, so the result is not emptied.
std::string withoutSuffix(std::string name, std::string_view suffix)
{
    if (name.size() > suffix.size() && name.ends_with(suffix))
        name.resize(name.size() - suffix.size());
    return name;
}

} // namespace

std::vector<PreferenceEntry> preferenceEntries()
{
    std::vector<std::string> names;
    std::error_code ec;
    // With an error code passed, a folder that is missing or cannot be opened gives an iterator
    // already at its end, so the list comes back empty instead of an exception being thrown.
    for (const auto& file : fs::directory_iterator(devicefs::resolve(kPreferenceEntriesFolder), ec)) {
        if (file.path().extension() == ".plist")
            names.push_back(file.path().stem().string());
    }
    // Directory iteration has no defined order, so the rows would otherwise move about.
    std::sort(names.begin(), names.end());

    std::vector<PreferenceEntry> entries;
    for (const std::string& name : names) {
        auto file = plist::readFile(std::string(kPreferenceEntriesFolder) + "/" + name + ".plist");
        const std::string* label = file ? text(*file, "label") : nullptr;
        const std::string* bundle = file ? text(*file, "bundle") : nullptr;
        if (!label || !bundle) {
            nv::syslog::write("preferences: entry " + name + " has no label or bundle; left out");
            continue;
        }
        PreferenceEntry entry{name, *label, withoutSuffix(*bundle, ".bundle"), std::nullopt};
        if (const std::string* icon = text(*file, "icon"))
            entry.icon = *icon;
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string preferenceBundlePath(std::string_view bundle)
{
    // Stripping first lets "Foo" and "Foo.bundle" both end in "/Foo.bundle".
    return std::string(kPreferenceBundlesFolder) + "/" + withoutSuffix(std::string(bundle), ".bundle") + ".bundle";
}

Result<objc::Class*> loadPreferenceBundle(std::string_view bundle)
{
    const std::string folder = preferenceBundlePath(bundle);
    auto info = plist::readFile(folder + "/Info.plist");
    if (!info)
        return Error{"preference bundle " + std::string(bundle) + ": " + info.error().message};
    const std::string* executable = text(*info, "CFBundleExecutable");
    const std::string* principal = text(*info, "NSPrincipalClass");
    if (!executable || !principal)
        return Error{"preference bundle " + std::string(bundle) + ": Info.plist names no CFBundleExecutable or NSPrincipalClass"};
    const fs::path library = devicefs::resolve(folder + "/" + *executable);
    // RTLD_NOW makes an unresolved function symbol fail here, where it can be reported, and not at
    // its first call. The library is never closed, so the returned class stays valid.
    if (!::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        // Read once into a variable, because dlerror clears the message it returns.
        const char* error = ::dlerror();
        return Error{"preference bundle " + std::string(bundle) + ": cannot load " + *executable + ": "
                     + (error ? error : "unknown error")};
    }
    objc::Class* cls = objc_getClass(*principal);
    if (!cls)
        return Error{"preference bundle " + std::string(bundle) + ": its library defines no class " + *principal};
    return cls;
}

} // namespace nv::device
