/*
 * Lists the videos in the custom folder. The recursive listing is filtered by name, then links
 * leading outside are dropped, and each remaining path is paired with its file URL.
 */
#include "panel/CustomVideoFolder.h"

#include "platform/foundation/FileManager.h"
#include "platform/foundation/NSURL.h"
#include "platform/system/DeviceFileSystem.h"

#include <algorithm>
#include <filesystem>

namespace nivora::panel {

namespace {

namespace fs = std::filesystem;

// A symbolic link stays when what it leads to lies inside the folder.
bool staysInside(const fs::path& file, const fs::path& folder)
{
    std::error_code error;
    // symlink_status looks at the link itself; a status that follows links would not report one.
    if (!fs::is_symlink(fs::symlink_status(file, error)))
        return true;
    const fs::path target = fs::weakly_canonical(file, error);
    if (error)
        return false;
    // The folder is resolved too, so a link in its own path does not make the two differ.
    const fs::path base = fs::weakly_canonical(folder, error);
    if (error)
        return false;
    // Compares whole path components: "/a/video2" is not inside "/a/video", though the text begins
    // the same.
    auto [baseEnd, targetAt] = std::mismatch(base.begin(), base.end(), target.begin(), target.end());
    return baseEnd == base.end();
}

} // namespace

std::vector<CustomVideo> customFolderVideos()
{
    const std::string folder = std::string("/") + kCustomVideoFolder;
    std::vector<CustomVideo> videos;
    auto paths = nv::files::listFolderRecursively(folder);
    if (!paths)
        return videos;
    // Link checks need the resolved path, while the URL below keeps the device path.
    const fs::path machineFolder = nv::devicefs::resolve(folder);
    for (const std::string& path : *paths) {
        if (path.find(".mp4") == std::string::npos && path.find(".MP4") == std::string::npos)
            continue;
        if (!staysInside(machineFolder / path, machineFolder))
            continue;
        auto url = NSURL::fileURLWithPath(folder + "/" + path);
        videos.push_back({path.empty() ? "未命名" : path, url ? url->absoluteString() : std::string()});
    }
    return videos;
}

} // namespace nivora::panel
