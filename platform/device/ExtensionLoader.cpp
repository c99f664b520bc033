/*
 * Picks the extensions whose filter names the current process and loads them in turn. The folder
 * scan yields sorted names, each name leads to its filter file, and only a match reaches dlopen.
 * One bad extension does not stop the others: the problem is logged and the loop moves on.
 */
#include "platform/device/ExtensionLoader.h"

#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/system/SystemLog.h"

#include <dlfcn.h>

#include <algorithm>
#include <filesystem>

namespace nv::device {
namespace {

namespace fs = std::filesystem;

bool listContains(const plist::Dictionary& filter, std::string_view key, const std::string& wanted)
{
    // A missing key or a value that is not an array selects nothing.
    const plist::Value* list = filter.find(key);
    if (!list || !list->array())
        return false;
    return std::any_of(list->array()->begin(), list->array()->end(), [&](const plist::Value& entry) {
        return entry.string() && *entry.string() == wanted;
    });
}

// The names of the extensions whose library and filter are both present, sorted.
std::vector<std::string> installedExtensions()
{
    std::vector<std::string> names;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(devicefs::resolve(kExtensionsFolder), ec)) {
        const fs::path& path = entry.path();
        // "Foo.so" needs "Foo.plist" beside it. The path is copied because replace_extension
        // changes the object it is called on.
        if (path.extension() == ".so" && fs::exists(fs::path(path).replace_extension(".plist")))
            names.push_back(path.stem().string());
    }
    // Directory iteration has no specified order, so sorting is what makes the load order
    // repeatable.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

bool filterSelects(const plist::Value& filterFile, const ProcessIdentity& process)
{
    const plist::Dictionary* file = filterFile.dictionary();
    const plist::Value* filter = file ? file->find("Filter") : nullptr;
    if (!filter || !filter->dictionary())
        return false;
    // Either list is enough, and a filter with neither matches no process.
    return listContains(*filter->dictionary(), "Bundles", process.bundleIdentifier)
        || listContains(*filter->dictionary(), "Executables", process.executableName);
}

ExtensionLoadReport loadExtensions(const ProcessIdentity& process)
{
    ExtensionLoadReport report;
    const std::string folder(kExtensionsFolder);
    for (const std::string& name : installedExtensions()) {
        auto filter = plist::readFile(folder + "/" + name + ".plist");
        // Goes into neither report list, since without its filter nobody can tell whether the
        // extension was meant for this process.
        if (!filter) {
            nv::syslog::write("extensions: " + name + ": unreadable filter: " + filter.error().message);
            continue;
        }
        if (!filterSelects(*filter, process))
            continue;
        const fs::path library = devicefs::resolve(folder + "/" + name + ".so");
        // RTLD_NOW makes an unresolved symbol fail here instead of at a later call. The handle is
        // not kept, so the library stays loaded.
        if (::dlopen(library.c_str(), RTLD_NOW | RTLD_LOCAL)) {
            report.loaded.push_back(name);
        } else {
            // Read straight after the failure, since another dl call could replace the message. It
            // may be null, which a string cannot be built from.
            const char* error = ::dlerror();
            nv::syslog::write("extensions: cannot load " + name + ": " + (error ? error : "unknown error"));
            report.failed.push_back(name);
        }
    }
    return report;
}

} // namespace nv::device
