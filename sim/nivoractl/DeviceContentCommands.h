#pragma once
// Device commands that put things into the device: what a build made, pictures and
// videos, contacts, and the companion cleaner's video.

#include <string>
#include <vector>

namespace nivoractl {

// device install [BUILD_DIR]
void deviceInstall(const std::vector<std::string>& arguments, const std::string& usage);
// device photos add FILE [--cloud-only]
void devicePhotos(const std::vector<std::string>& arguments, const std::string& usage);
// device contacts add NAME NUMBER
void deviceContacts(const std::vector<std::string>& arguments, const std::string& usage);
// device companion-video FILE
void deviceCompanionVideo(const std::vector<std::string>& arguments, const std::string& usage);

} // namespace nivoractl
