#pragma once
// The photo library keeps a poster for each video it was asked to picture: the
// video's first picture as a JPEG file in the device folder, so that showing the
// library again reads small files instead of decoding every video. A poster belongs
// to the video file as it was when the poster was made (its size and modification
// time): a replaced video no longer matches it and gets a new one.

#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

#include <cstdint>
#include <optional>
#include <span>

namespace nv::device {

inline constexpr const char* kPhotoPosterFolder = "/var/mobile/Media/PhotoData/Thumbnails";

// What tells one state of a video file from another.
struct PhotoFileIdentity {
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
};

// The identity of the asset's file now, or why the file cannot be looked at.
Result<PhotoFileIdentity> photoFileIdentity(const PhotoRecord& asset);

// The poster kept for the asset's file in that state, or nullopt when there is none
// (never made, made for another state of the file, unreadable, or not a whole JPEG).
std::optional<Bytes> readPhotoPoster(const PhotoRecord& asset, const PhotoFileIdentity& identity);

// Keeps the JPEG as the asset's poster for the file in that state, replacing the
// poster of any earlier state. Fails when the folder cannot be written (read-only,
// full disk); the caller still has its picture.
Result<void> keepPhotoPoster(const PhotoRecord& asset, const PhotoFileIdentity& identity, std::span<const std::uint8_t> jpeg);

} // namespace nv::device
