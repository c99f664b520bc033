/*
 * Loads a media file in the background and publishes the result on the main queue. The factory
 * starts the load, loadMedia() works without touching the item, and finishLoading() or fail() then
 * stores the outcome under m_lock and runs the waiting callbacks. The status leaves Unknown once,
 * and the getters read what was stored. Picture requests go on to the frame source that the load
 * produced.
 */
#include "platform/media/AVPlayerItem.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/system/SystemLog.h"
#include "platform/media/ffmpeg/MediaContainer.h"
#include "platform/media/ffmpeg/VideoFrameSource.h"

const char* const AVPlayerItemDidPlayToEndTimeNotification = "AVPlayerItemDidPlayToEndTimeNotification";

// What the background load hands to the main queue; the item's own fields stay untouched until
// finishLoading() copies from it.
struct AVPlayerItem::Loaded {
    nv::media::MediaInfo info;
    std::shared_ptr<nv::media::VideoFrameSource> frames; // nullptr for media without video
};

std::shared_ptr<AVPlayerItem> AVPlayerItem::playerItemWithURL(std::shared_ptr<NSURL> url)
{
    auto item = objc::make<AVPlayerItem>(std::move(url));
    // Kept out of the constructor because loading takes a weak pointer from shared_from_this(),
    // which needs an owning shared_ptr.
    item->startLoading();
    return item;
}

AVPlayerItem::AVPlayerItem(std::shared_ptr<NSURL> url)
    : m_url(std::move(url))
{
}

AVPlayerItem::~AVPlayerItem() = default;

void AVPlayerItem::startLoading()
{
    // This failure and the next happen before the factory returns, so no callback can be waiting
    // yet; whenLoaded() serves those who ask later.
    if (!m_url)
        return fail("no URL");
    auto path = m_url->fileSystemPath();
    if (!path)
        return fail(path.error().message);
    const auto machinePath = nv::devicefs::resolve(*path);
    std::weak_ptr<AVPlayerItem> weakSelf = std::static_pointer_cast<AVPlayerItem>(shared_from_this());
    // Only a weak pointer travels with the work, so an item dropped while loading is destroyed
    // normally and its result is discarded.
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), [weakSelf, machinePath] {
        // Held by shared_ptr so that the inner lambda copies a pointer and the result itself can
        // be moved out on the main queue.
        auto outcome = std::make_shared<nv::Result<std::shared_ptr<Loaded>>>(loadMedia(machinePath));
        dispatch_async(dispatch_get_main_queue(), [weakSelf, outcome] {
            if (auto self = weakSelf.lock())
                self->finishLoading(std::move(*outcome));
        });
    });
}

void AVPlayerItem::finishLoading(nv::Result<std::shared_ptr<Loaded>> outcome)
{
    if (!outcome)
        return fail(outcome.error().message);
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(m_lock);
        const Loaded& loaded = **outcome;
        // All fields change under one lock, so a caller that sees ReadyToPlay also gets a valid
        // status-matching duration, size and frame source from the next getter.
        m_status = AVPlayerItemStatusReadyToPlay;
        m_duration = loaded.info.duration;
        m_width = loaded.info.width;
        m_height = loaded.info.height;
        m_frames = loaded.frames;
        // Taken out under the lock but run after it: callbacks such as the player's call status()
        // and duration(), which lock the same mutex.
        callbacks.swap(m_loadCallbacks);
    }
    for (auto& callback : callbacks)
        callback();
}

void AVPlayerItem::fail(const std::string& reason)
{
    std::vector<std::function<void()>> callbacks;
    {
        std::lock_guard lock(m_lock);
        m_status = AVPlayerItemStatusFailed;
        m_error = reason;
        callbacks.swap(m_loadCallbacks);
    }
    nv::syslog::write("AVPlayerItem cannot play " + (m_url ? m_url->absoluteString() : std::string("(null)")) + ": " + reason);
    for (auto& callback : callbacks)
        callback();
}

void AVPlayerItem::whenLoaded(std::function<void()> callback)
{
    {
        std::lock_guard lock(m_lock);
        // The check and the push share one lock with the swap in finishLoading() and fail(), so a
        // callback cannot slip in after the list was emptied and be lost.
        if (m_status == AVPlayerItemStatusUnknown) {
            m_loadCallbacks.push_back(std::move(callback));
            return;
        }
    }
    // An item already settled still answers through the main queue, so the callback does not run
    // inside this call.
    dispatch_async(dispatch_get_main_queue(), std::move(callback));
}

AVPlayerItemStatus AVPlayerItem::status() const
{
    std::lock_guard lock(m_lock);
    return m_status;
}

std::string AVPlayerItem::errorMessage() const
{
    std::lock_guard lock(m_lock);
    return m_error;
}

CMTime AVPlayerItem::duration() const
{
    std::lock_guard lock(m_lock);
    return m_duration;
}

int AVPlayerItem::presentationWidth() const
{
    std::lock_guard lock(m_lock);
    return m_width;
}

int AVPlayerItem::presentationHeight() const
{
    std::lock_guard lock(m_lock);
    return m_height;
}

nv::Result<std::shared_ptr<const nv::media::VideoFrame>> AVPlayerItem::frameAt(const CMTime& time, const nv::media::PictureWindow& window) const
{
    // The pointer is copied under the lock and used outside it, so slow picture work does not
    // block status reads and the source stays alive meanwhile.
    std::shared_ptr<nv::media::VideoFrameSource> frames;
    {
        std::lock_guard lock(m_lock);
        frames = m_frames;
    }
    if (!frames)
        return nv::Error{"the item has no picture to show"};
    return frames->frameAt(time, window);
}

std::optional<uint64_t> AVPlayerItem::pictureAt(const CMTime& time) const
{
    std::shared_ptr<nv::media::VideoFrameSource> frames;
    {
        std::lock_guard lock(m_lock);
        frames = m_frames;
    }
    if (!frames)
        return std::nullopt;
    return frames->pictureAt(time);
}

uint64_t AVPlayerItem::decodedPictureCount() const
{
    std::lock_guard lock(m_lock);
    // The count lives in the frame source, so it is 0 until the item is ready and for media
    // without video.
    return m_frames ? m_frames->counters().decodedPictures : 0;
}

uint64_t AVPlayerItem::convertedPixelCount() const
{
    std::lock_guard lock(m_lock);
    return m_frames ? m_frames->counters().convertedPixels : 0;
}

nv::Result<std::shared_ptr<AVPlayerItem::Loaded>> AVPlayerItem::loadMedia(const std::filesystem::path& path)
{
    auto container = nv::media::openMediaContainer(path);
    if (!container)
        return container.error();
    auto loaded = std::make_shared<AVPlayerItem::Loaded>();
    // Copied before the container is moved into the frame source below.
    loaded->info = container->info;
    if (container->info.hasVideo) {
        auto frames = nv::media::VideoFrameSource::open(std::move(container).value());
        // Video that cannot be opened fails the whole item, while media without video loads with
        // frames left null.
        if (!frames)
            return frames.error();
        loaded->frames = std::move(frames).value();
    }
    return loaded;
}
