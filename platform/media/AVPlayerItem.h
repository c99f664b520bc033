#pragma once
// A media item for a URL. It probes its file on a background queue and becomes ready
// on the main run loop; until then its duration is unknown (invalid). A missing,
// unreadable or undecodable file, a URL that is not a local file, or no URL at all
// gives an item that fails: it never becomes ready, and one line in the system log
// says why.

#include "platform/foundation/NSURL.h"
#include "platform/foundation/Result.h"
#include "platform/media/CMTime.h"
#include "platform/media/ffmpeg/PictureWindow.h"
#include "platform/media/ffmpeg/VideoFrame.h"
#include "platform/objc/NSObject.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace nv::media {
class VideoFrameSource;
}

enum AVPlayerItemStatus : int {
    AVPlayerItemStatusUnknown = 0,
    AVPlayerItemStatusReadyToPlay = 1,
    AVPlayerItemStatusFailed = 2,
};

// Posted on the main run loop when a player reaches the end of its item; the
// notification's object is the item.
extern const char* const AVPlayerItemDidPlayToEndTimeNotification;

class AVPlayerItem : public NSObject {
    NV_OBJC_CLASS(AVPlayerItem, NSObject)
public:
    // Starts loading at once. nullptr gives an item that fails.
    static std::shared_ptr<AVPlayerItem> playerItemWithURL(std::shared_ptr<NSURL> url);

    explicit AVPlayerItem(std::shared_ptr<NSURL> url); // through playerItemWithURL
    ~AVPlayerItem() override;

    const std::shared_ptr<NSURL>& URL() const { return m_url; }
    AVPlayerItemStatus status() const;
    // Why the item failed; empty otherwise.
    std::string errorMessage() const;
    // kCMTimeInvalid until the item is ready.
    CMTime duration() const;
    // The picture size in pixels as shown, after the turn its container asks for;
    // zero until ready and for media without video.
    int presentationWidth() const;
    int presentationHeight() const;

    // The picture at `time`, upright and scaled to the window's full size, converted
    // as far as it covers the window's visible part; an error while the item is not
    // ready or has no video. Any thread.
    nv::Result<std::shared_ptr<const nv::media::VideoFrame>> frameAt(const CMTime& time, const nv::media::PictureWindow& window) const;
    // Which picture frameAt shows at `time`: a number that changes with the picture,
    // nullopt when that picture is not decoded yet (or the item has no video).
    std::optional<uint64_t> pictureAt(const CMTime& time) const;
    // The work drawing has cost so far.
    uint64_t decodedPictureCount() const;
    uint64_t convertedPixelCount() const;

    // Called on the main run loop once the item is ready or has failed.
    void whenLoaded(std::function<void()> callback);

private:
    struct Loaded;
    static nv::Result<std::shared_ptr<Loaded>> loadMedia(const std::filesystem::path& path);
    void startLoading();
    void finishLoading(nv::Result<std::shared_ptr<Loaded>> outcome);
    void fail(const std::string& reason);

    const std::shared_ptr<NSURL> m_url;
    mutable std::mutex m_lock;
    AVPlayerItemStatus m_status = AVPlayerItemStatusUnknown;
    std::string m_error;
    CMTime m_duration = kCMTimeInvalid;
    int m_width = 0;
    int m_height = 0;
    std::shared_ptr<nv::media::VideoFrameSource> m_frames;
    std::vector<std::function<void()>> m_loadCallbacks;
};
