/*
 * Draws the player's current picture over the layer's own contents and reports a stamp that tells
 * which picture that is.
 */
#include "platform/media/AVPlayerLayer.h"

std::shared_ptr<AVPlayerLayer> AVPlayerLayer::playerLayerWithPlayer(std::shared_ptr<AVPlayer> player)
{
    auto layer = objc::make<AVPlayerLayer>();
    layer->setPlayer(std::move(player));
    return layer;
}

bool AVPlayerLayer::isReadyForDisplay() const
{
    return m_player && m_player->currentItem()
        && m_player->currentItem()->status() == AVPlayerItemStatusReadyToPlay
        && m_player->currentItem()->presentationWidth() > 0;
}

std::optional<std::uint64_t> AVPlayerLayer::timedContentsStamp() const
{
    // With nothing to show the stamp is a steady 0; nullopt is kept for a picture still to be
    // decoded.
    if (!isReadyForDisplay())
        return 0;
    const CMTime time = m_player->currentTime();
    // The item turns ready before its callback reaches the player, so the time can still be
    // unknown here.
    if (!CMTIME_IS_VALID(time))
        return 0;
    return m_player->currentItem()->pictureAt(time);
}

void AVPlayerLayer::drawContents(cairo_t* cr, const CGRect& bounds) const
{
    CALayer::drawContents(cr, bounds);
    nv::media::drawPlayerPicture(cr, bounds, m_gravity, m_player.get());
}
