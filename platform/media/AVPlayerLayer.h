#pragma once
// A layer that shows a player's picture at the player's current time, placed in the
// layer's bounds by its video gravity. It holds its player strongly.

#include "platform/media/AVPlayer.h"
#include "platform/media/VideoDrawing.h"
#include "platform/ui/CALayer.h"

#include <memory>

class AVPlayerLayer : public CALayer {
    NV_OBJC_CLASS(AVPlayerLayer, CALayer)
public:
    static std::shared_ptr<AVPlayerLayer> playerLayerWithPlayer(std::shared_ptr<AVPlayer> player);

    AVPlayerLayer() = default;

    const std::shared_ptr<AVPlayer>& player() const { return m_player; }
    void setPlayer(std::shared_ptr<AVPlayer> player) { m_player = std::move(player); }
    // Aspect fit unless set.
    const AVLayerVideoGravity& videoGravity() const { return m_gravity; }
    void setVideoGravity(AVLayerVideoGravity gravity) { m_gravity = std::move(gravity); }
    // A picture can be drawn: the player's item is ready and has video.
    bool isReadyForDisplay() const;

    void drawContents(cairo_t* cr, const CGRect& bounds) const override;
    // The picture shown at the player's current time, nullopt when it is not yet decoded.
    std::optional<std::uint64_t> timedContentsStamp() const override;

private:
    std::shared_ptr<AVPlayer> m_player;
    AVLayerVideoGravity m_gravity = AVLayerVideoGravityResizeAspect;
};
