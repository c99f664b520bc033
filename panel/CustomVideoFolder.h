#pragma once
// The custom video folder, where a person puts video files by hand. Every file below
// it whose path contains ".mp4" or ".MP4" is listed, subfolders included, as its path
// below the folder and a file URL. A URL is built from the path, so names with spaces,
// non-ASCII letters, "#" or "?" still name their file; for plain names (letters,
// digits, ".", "-", "_", "/") it is "file:///var/mobile/Media/nivora/video/" followed
// by the path, as boards stored earlier hold it. A symbolic link that leads out of
// the folder is left out.

#include <string>
#include <vector>

namespace nivora::panel {

inline constexpr const char* kCustomVideoFolder = "var/mobile/Media/nivora/video";

struct CustomVideo {
    std::string fileName; // the path below the folder
    std::string videoPath; // the file URL
};

// In the file manager's order; empty when the folder is missing.
std::vector<CustomVideo> customFolderVideos();

} // namespace nivora::panel
