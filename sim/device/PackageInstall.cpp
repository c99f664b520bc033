/*
 * Finds the installable items in a build folder and copies them into the device. The search is
 * driven by property lists: itemOf decides whether a ".plist" describes an extension or a
 * preference bundle, and findItems collects the results, refuses duplicates and sorts them.
 * installBuild starts copying only after that search has succeeded, and each copy goes through
 * copyReplacing.
 */
#include "sim/device/PackageInstall.h"

#include "platform/device/ExtensionLoader.h"
#include "platform/device/PreferenceBundles.h"
#include "platform/foundation/FileManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "platform/system/DeviceFileSystem.h"

#include <algorithm>
#include <map>
#include <optional>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;

struct Found {
    InstalledItem item;
    fs::path payload; // the library, or the bundle folder
    fs::path list;    // the filter, or the entry
};

// An unreadable file and a malformed one both give nothing, so a stray ".plist" in the build is
// skipped instead of failing the install.
std::optional<plist::Value> readList(const fs::path& path)
{
    auto bytes = files::readMachineFile(path);
    if (!bytes)
        return std::nullopt;
    auto value = plist::parse(*bytes);
    if (!value)
        return std::nullopt;
    return std::move(*value);
}

// The result points into the dictionary and is valid only as long as that lives; it is null for a
// missing key or a value that is no string.
const std::string* stringAt(const plist::Dictionary& dictionary, std::string_view key)
{
    const plist::Value* value = dictionary.find(key);
    return value ? value->string() : nullptr;
}

std::string filterTargets(const plist::Dictionary& filter)
{
    std::string text;
    // Executables come before bundles whatever their order in the file: "SpringBoard" under
    // Executables and "com.apple.Preferences" under Bundles give "SpringBoard,
    // com.apple.Preferences".
    for (const char* key : {"Executables", "Bundles"}) {
        const plist::Value* list = filter.find(key);
        if (!list || !list->array())
            continue;
        for (const plist::Value& name : *list->array()) {
            if (name.string())
                text += (text.empty() ? "" : ", ") + *name.string();
        }
    }
    return text;
}

// What the property list at `path` makes installable, if anything.
std::optional<Found> itemOf(const fs::path& path)
{
    auto list = readList(path);
    // Points into `list`, which must therefore outlive every use of `top` below.
    const plist::Dictionary* top = list ? list->dictionary() : nullptr;
    if (!top)
        return std::nullopt;
    const std::string name = path.stem().string();
    std::error_code ec;
    // A "Filter" dictionary settles the kind: "Foo.plist" needs "Foo.so" beside it, and without
    // that library the file is ignored rather than tried as a bundle entry.
    if (const plist::Value* filter = top->find("Filter"); filter && filter->dictionary()) {
        const fs::path library = path.parent_path() / (name + ".so");
        if (fs::is_regular_file(library, ec))
            return Found{{InstalledItem::Kind::Extension, name, filterTargets(*filter->dictionary())}, library, path};
        return std::nullopt;
    }
    const std::string* bundle = stringAt(*top, "bundle");
    const std::string* label = stringAt(*top, "label");
    // The bundle name becomes a single folder name beside the entry, so an empty one or one with a
    // slash is rejected.
    if (!bundle || !label || bundle->empty() || bundle->find('/') != std::string::npos)
        return std::nullopt;
    const fs::path folder = path.parent_path() / (*bundle + ".bundle");
    if (!fs::is_regular_file(folder / "Info.plist", ec))
        return std::nullopt;
    return Found{{InstalledItem::Kind::PreferenceBundle, name, *label}, folder, path};
}

Result<std::vector<Found>> findItems(const fs::path& build)
{
    std::error_code ec;
    if (!fs::is_directory(build, ec))
        return Error{build.string() + " is not a folder"};
    std::vector<Found> found;
    // Keyed by kind and name, so an extension and a bundle entry may share a name. Two extensions
    // "Foo" in different subfolders may not, as both would be installed to the same path.
    std::map<std::pair<InstalledItem::Kind, std::string>, fs::path> seen;
    fs::recursive_directory_iterator it(build, fs::directory_options::skip_permission_denied, ec);
    if (ec)
        return Error{"cannot read " + build.string() + ": " + ec.message()};
    for (; it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (ec)
            return Error{"cannot read " + build.string() + ": " + ec.message()};
        const fs::path& path = it->path();
        const std::string file = path.filename().string();
        if (it->is_directory(ec)) {
            // The build system's own folders, a bundle's insides, and the tests' and
            // benchmarks' programs and fixtures, which are no part of the package.
            if (file == "CMakeFiles" || file.starts_with(".") || path.extension() == ".bundle" || file == "tests"
                || file == "bench")
                it.disable_recursion_pending();
            // A folder is no item by itself; a bundle is found through the entry beside it.
            continue;
        }
        if (path.extension() != ".plist" || !it->is_regular_file(ec))
            continue;
        auto item = itemOf(path);
        if (!item)
            continue;
        auto [previous, added] = seen.try_emplace({item->item.kind, item->item.name}, path);
        if (!added)
            return Error{"two items named " + item->item.name + " in the build: " + previous->second.string() + " and "
                         + path.string()};
        found.push_back(std::move(*item));
    }
    if (found.empty())
        return Error{build.string() + " holds no extension (a NAME.so with a filter NAME.plist beside it) and no preference bundle"};
    // Directory iteration has no fixed order, so sorting makes the install order and the returned
    // list repeatable: extensions first, then bundles, by name within each.
    std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
        return std::tie(a.item.kind, a.item.name) < std::tie(b.item.kind, b.item.name);
    });
    return found;
}

Result<void> copyReplacing(const fs::path& from, const fs::path& to)
{
    std::error_code ec;
    fs::create_directories(to.parent_path(), ec);
    const fs::path temporary = files::hiddenSibling(to, ".installing");
    // Clears what an interrupted install may have left; copying onto existing files would fail,
    // since no overwrite option is given. Until the copy has succeeded, the target itself is
    // untouched.
    fs::remove_all(temporary, ec);
    fs::copy(from, temporary, fs::copy_options::recursive, ec);
    if (ec)
        return Error{"cannot copy " + from.string() + " to " + temporary.string() + ": " + ec.message()};
    // A folder cannot be renamed over a folder that holds files: the old one goes first.
    if (fs::is_directory(to))
        fs::remove_all(to, ec);
    fs::rename(temporary, to, ec);
    if (ec)
        return Error{"cannot install " + to.string() + ": " + ec.message()};
    return {};
}

Result<void> install(const Found& found)
{
    const std::string name = found.item.name;
    if (found.item.kind == InstalledItem::Kind::Extension) {
        const fs::path folder = devicefs::resolve(nv::device::kExtensionsFolder);
        // The library goes in before its filter, so that on a first install the filter does not
        // appear without the library it belongs to. The bundle and its entry below follow the same
        // order.
        NV_TRY(copyReplacing(found.payload, folder / (name + ".so")));
        return copyReplacing(found.list, folder / (name + ".plist"));
    }
    const fs::path bundles = devicefs::resolve(nv::device::kPreferenceBundlesFolder);
    // The bundle keeps its folder name while the entry keeps its own: "Foo.plist" naming bundle
    // "FooSettings" installs "FooSettings.bundle" and "Foo.plist".
    NV_TRY(copyReplacing(found.payload, bundles / found.payload.filename()));
    return copyReplacing(found.list, devicefs::resolve(nv::device::kPreferenceEntriesFolder) / (name + ".plist"));
}

} // namespace

Result<std::vector<InstalledItem>> installBuild(const fs::path& buildFolder)
{
    auto found = findItems(buildFolder);
    if (!found)
        return found.error();
    std::vector<InstalledItem> installed;
    for (const Found& item : *found) {
        // An error here ends the loop, and items installed before it stay on the device.
        NV_TRY(install(item));
        installed.push_back(item.item);
    }
    return installed;
}

} // namespace nv::sim
