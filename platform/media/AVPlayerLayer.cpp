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

void AVPlayerLayer::drawContents(cairo_t* cr, const CGRect& bounds) const
{
    CALayer::drawContents(cr, bounds);
    nv::media::drawPlayerPicture(cr, bounds, m_gravity, m_player.get());
}
