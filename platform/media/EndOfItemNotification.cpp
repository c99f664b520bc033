/*
 * Passes end-of-item notifications to one replaceable function, guarded by g_lock.
 */
#include "platform/media/EndOfItemNotification.h"

#include <mutex>

namespace nv::media {
namespace {

std::mutex g_lock;

// A function-local static exists from its first use, whatever the initialization order. Callers
// hold g_lock.
EndOfItemPoster& poster()
{
    static EndOfItemPoster current;
    return current;
}

} // namespace

EndOfItemPoster setEndOfItemPoster(EndOfItemPoster replacement)
{
    std::lock_guard lock(g_lock);
    EndOfItemPoster previous = std::move(poster());
    poster() = std::move(replacement);
    return previous;
}

void postDidPlayToEndTime(const std::shared_ptr<AVPlayerItem>& item)
{
    EndOfItemPoster current;
    {
        std::lock_guard lock(g_lock);
        // Copied so the call runs unlocked and a poster may itself call setEndOfItemPoster().
        current = poster();
    }
    if (current)
        current(AVPlayerItemDidPlayToEndTimeNotification, item);
}

} // namespace nv::media
