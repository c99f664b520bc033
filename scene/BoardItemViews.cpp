/*
 * Turns stored board and item models, whose fields read here are optional texts, into styled
 * views. Both item builders only work out a frame and a scale, then pass them to one dispatcher
 * that picks the label, image or video maker by the item's name; each maker ends in the same layer
 * finishing. The player of a video item comes back through a reference parameter, so the caller
 * can start and pause it later. Adding the returned view to a parent is left to the caller.
 */
#include "scene/BoardItemViews.h"

#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/NSURL.h"
#include "platform/foundation/Text.h"
#include "platform/graphics/UIImage.h"
#include "platform/media/AVPlayer.h"
#include "platform/media/AVPlayerItem.h"
#include "platform/media/AVPlayerLayer.h"
#include "platform/ui/UIDevice.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"

namespace nivora {
namespace {

constexpr size_t kMinimumUsableLength = 11; // image and video texts shorter than this are ignored

// Board fields are texts; an absent one reads as the empty text (so numbers as 0).
const std::string& text(const std::optional<std::string>& field)
{
    // Static because callers hold the returned reference; a local string would be gone by the time
    // they read it.
    static const std::string empty;
    return field ? *field : empty;
}
float number(const std::optional<std::string>& field) { return nv::text::toFloat(text(field)); }
long integer(const std::optional<std::string>& field) { return nv::text::toInteger(text(field)); }
bool flag(const std::optional<std::string>& field) { return nv::text::toBool(text(field)); }
UIColor colour(const std::optional<std::string>& field) { return UIToolManager::getUIColorFromColorStr(field); }

// Item geometry is stored in points of a portrait screen. On a landscape host each
// coordinate is scaled by the aspect ratio, divided first and multiplied after.
CGRect itemFrame(const UIBoardItemModel& item, double W, double H)
{
    const double x = number(item.x), y = number(item.y), w = number(item.w), h = number(item.h);
    // On a host 800 wide and 400 high, a stored x of 100 becomes 100 / 400 * 800 = 200 and a y of
    // 100 becomes 100 / 800 * 400 = 50. A square host keeps the stored numbers.
    if (W > H)
        return CGRectMake(x / H * W, y / W * H, w / H * W, h / W * H);
    return CGRectMake(x, y, w, h);
}

void finishLayer(UIView& view, const UIBoardItemModel& item, double scale)
{
    view.layer()->setBorderWidth(number(item.borderWidth));
    view.layer()->setCornerRadius(number(item.cornerRadius) * scale);
    // Cuts the content, such as a picture or the player layer, to the rounded corners; the radius
    // alone would round only the background and border.
    view.layer()->setMasksToBounds(true);
}

std::shared_ptr<UIView> makeLabel(const UIBoardItemModel& item, const CGRect& frame, double scale)
{
    auto label = UIView::create<UILabel>(frame);
    label->setTextColor(colour(item.textColorStr));
    label->setAccessibilityIdentifier(text(item.uuid));
    label->setAdjustsFontSizeToFitWidth(flag(item.adjustsFontSizeToFitWidth));
    label->setTextAlignment(integer(item.textAlignment));
    label->setBackgroundColor(colour(item.backgroundColorStr));
    label->setText(text(item.text));
    // Zero lifts the line limit, so long text wraps.
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(number(item.fontSize) * scale));
    // UIKit labels and image views ignore touches unless this is switched on.
    label->setUserInteractionEnabled(true);
    // An absent alpha reads as 0, which makes the item fully transparent.
    label->setAlpha(number(item.alpha));
    label->layer()->setBorderColor(colour(item.borderColorStr));
    finishLayer(*label, item, scale);
    return label;
}

std::shared_ptr<UIView> makeImageView(const UIBoardItemModel& item, const CGRect& frame, double scale)
{
    auto imageView = UIView::create<UIImageView>(frame);
    imageView->setAccessibilityIdentifier(text(item.uuid));
    imageView->setBackgroundColor(colour(item.backgroundColorStr));
    imageView->setContentMode(integer(item.contentMode));
    imageView->setClipsToBounds(true);
    imageView->setUserInteractionEnabled(true);
    imageView->setAlpha(number(item.alpha));
    imageView->layer()->setBorderColor(colour(item.borderColorStr));
    const std::string& encoded = text(item.imageBase64Str);
    // An absent text reads as empty and fails this test, so the view keeps its background colour
    // and gets no image.
    if (nv::text::utf16LengthReaches(encoded, kMinimumUsableLength)) {
        // Bytes that make no picture still give the view an (empty) image.
        auto image = UIToolManager::base64ToImage(encoded);
        imageView->setImage(image ? image : UIImage::empty());
    }
    finishLayer(*imageView, item, scale);
    return imageView;
}

std::shared_ptr<UIView> makeVideoView(const UIBoardItemModel& item, const CGRect& frame, double scale,
                                      std::shared_ptr<AVPlayer>& player)
{
    auto videoView = UIView::create<UIView>(frame);
    videoView->setAccessibilityIdentifier(text(item.uuid));
    videoView->setBackgroundColor(colour(item.backgroundColorStr));
    videoView->setContentMode(integer(item.contentMode));
    videoView->setClipsToBounds(true);
    videoView->setAlpha(number(item.alpha));
    videoView->layer()->setBorderColor(colour(item.borderColorStr));
    const std::string& url = text(item.videoUrl);
    if (nv::text::utf16LengthReaches(url, kMinimumUsableLength)) {
        // The text is a URL ("file://..."), not a bare path.
        player = AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithURL(NSURL::URLWithString(url)));
        // The property exists from iOS 12 on. Turned off, a looping video does not keep the
        // display awake.
        if (UIDevice::currentDevice()->systemVersionNumber() >= 12.0)
            player->setPreventsDisplaySleepDuringVideoPlayback(false);
        // Without the sound flag the video still plays, at zero volume.
        player->setVolume(flag(item.haveVolume) ? 1.0f : 0.0f);
        auto playerLayer = AVPlayerLayer::playerLayerWithPlayer(player);
        // A sublayer is placed in its parent's own coordinates, hence bounds and not frame. The
        // size is set once here.
        playerLayer->setFrame(videoView->bounds());
        playerLayer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
        videoView->layer()->addSublayer(playerLayer);
    }
    finishLayer(*videoView, item, scale);
    return videoView;
}

std::shared_ptr<UIView> makeView(const UIBoardItemModel& item, const CGRect& frame, double scale,
                                 std::shared_ptr<AVPlayer>& player)
{
    // Callers may pass a variable that still holds an earlier item's player; cleared first, it
    // cannot be taken for the player of a label or image.
    player.reset();
    const std::string& kind = text(item.name);
    if (kind == kUIBoardItemKindText)
        return makeLabel(item, frame, scale);
    if (kind == kUIBoardItemKindImage)
        return makeImageView(item, frame, scale);
    if (kind == kUIBoardItemKindVideo)
        return makeVideoView(item, frame, scale, player);
    return nullptr;
}

} // namespace

void styleBoardView(UIView& boardView, const UIBoardModel& board)
{
    // As with items, a board with no stored alpha reads as 0 and is invisible.
    boardView.setAlpha(number(board.alpha));
    boardView.setBackgroundColor(colour(board.backgroundColorStr));
    boardView.layer()->setBorderWidth(number(board.borderWidth));
    boardView.layer()->setBorderColor(colour(board.borderColorStr));
}

std::shared_ptr<UIView> makeItemView(const UIBoardItemModel& item, double W, double H,
                                     std::shared_ptr<AVPlayer>& player)
{
    // The scale stays 1 even when a landscape host stretches the frame, so font size and corner
    // radius keep their stored values.
    return makeView(item, itemFrame(item, W, H), 1, player);
}

std::shared_ptr<UIView> makeScaledItemView(const UIBoardItemModel& item, double scaleX, double scaleY,
                                           std::shared_ptr<AVPlayer>& player)
{
    const CGRect frame = CGRectMake(number(item.x) * scaleX, number(item.y) * scaleY, number(item.w) * scaleX,
                                    number(item.h) * scaleY);
    // Font size and corner radius follow the horizontal factor alone: with factors 0.5 and 0.25, a
    // 100 by 200 item becomes 50 by 50 and a font size of 20 becomes 10.
    return makeView(item, frame, scaleX, player);
}

} // namespace nivora
