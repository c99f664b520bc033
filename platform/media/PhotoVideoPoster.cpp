/*
 * Prefers a kept poster and decodes the video only when there is none.
 */
#include "platform/media/PhotoVideoPoster.h"

#include "platform/device/PhotoPosters.h"
#include "platform/media/ffmpeg/StillImage.h"
#include "platform/system/DeviceFileSystem.h"

namespace nv::media {

Result<Bytes> photoVideoPoster(const nv::device::PhotoRecord& video)
{
    // Without an identity a poster can be neither looked up nor kept, so the video is decoded on
    // each call.
    const auto identity = nv::device::photoFileIdentity(video);
    if (identity)
        if (auto kept = nv::device::readPhotoPoster(video, *identity))
            return std::move(*kept);
    auto jpeg = firstPictureAsJpeg(nv::devicefs::resolve(video.path));
    if (jpeg && identity)
        (void)nv::device::keepPhotoPoster(video, *identity, *jpeg);
    return jpeg;
}

} // namespace nv::media
