#pragma once
// Posts AVPlayerItemDidPlayToEndTimeNotification for an item, on the calling (main)
// thread, with the item as the notification's object.
//
// The delivery goes through one replaceable poster so that the in-process
// notification center can be plugged in here without the player knowing it.

#include "platform/media/AVPlayerItem.h"

#include <functional>
#include <memory>

namespace nv::media {

using EndOfItemPoster = std::function<void(const char* name, const std::shared_ptr<AVPlayerItem>& item)>;

// Installs the poster; an empty one drops the notifications. Returns the previous one.
EndOfItemPoster setEndOfItemPoster(EndOfItemPoster poster);

void postDidPlayToEndTime(const std::shared_ptr<AVPlayerItem>& item);

} // namespace nv::media
