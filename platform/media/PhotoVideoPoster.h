#pragma once
// A library video's first picture as JPEG bytes: the library's poster when it has one
// for the file as it is (the device keeps one for each video it adds), otherwise
// decoded from the video and kept as the poster for the next request.

#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"

namespace nv::media {

// A poster that cannot be kept (read-only folder, full disk) costs only the time to
// decode again next time.
Result<Bytes> photoVideoPoster(const nv::device::PhotoRecord& video);

} // namespace nv::media
