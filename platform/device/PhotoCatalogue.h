#pragma once
// The device's photo library as a catalogue file in the device folder: one asset a
// line, in library order (oldest first), each a picture or a video whose file is
// either on the device or only in the cloud (not downloaded). The media layer's
// photo-library classes read it; the simulator and tests add to it.

#include "platform/foundation/Result.h"

#include <string>
#include <string_view>
#include <vector>

namespace nv::device {

enum class PhotoKind { Image, Video };
enum class PhotoStorage { OnDevice, CloudOnly };

struct PhotoRecord {
    std::string identifier; // unique, like "3F2A…-…/L0/001"
    PhotoKind kind = PhotoKind::Video;
    PhotoStorage storage = PhotoStorage::OnDevice;
    std::string path;       // device path of the file ("/var/mobile/Media/DCIM/…")
};

inline constexpr const char* kPhotoCataloguePath = "/var/mobile/Media/PhotoData/catalogue";

// The library in its order; an unreadable line is skipped, a missing file is empty.
std::vector<PhotoRecord> readPhotoCatalogue();

// Adds an asset at the end of the library and returns it with its new identifier.
Result<PhotoRecord> addToPhotoCatalogue(PhotoKind kind, std::string_view devicePath, PhotoStorage storage);

} // namespace nv::device
