// Building: the stored board of a slot becomes a view tree at the back of a host
// view. A repeated call is cheap — it rebuilds only when the slot's needs-refresh flag
// is on or the host's width changed — so hooks may call it from layout passes.

#include "scene/OrloModelManager.h"

#include "model/MMLocalSettingManager.h"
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

#include <algorithm>

namespace {

using nivora::ScreenSlot;

constexpr size_t kMinimumUsableLength = 11; // image and video texts shorter than this are ignored

// Board fields are texts; an absent one reads as the empty text (so numbers as 0).
const std::string& text(const std::optional<std::string>& field)
{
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
    if (W > H)
        return CGRectMake(x / H * W, y / W * H, w / H * W, h / W * H);
    return CGRectMake(x, y, w, h);
}

void finishLayer(UIView& view, const UIBoardItemModel& item, float cornerRadius)
{
    view.layer()->setBorderWidth(number(item.borderWidth));
    view.layer()->setCornerRadius(cornerRadius);
    view.layer()->setMasksToBounds(true);
}

std::shared_ptr<UIView> makeLabel(const UIBoardItemModel& item, const CGRect& frame, float cornerRadius)
{
    auto label = UIView::create<UILabel>(frame);
    label->setTextColor(colour(item.textColorStr));
    label->setAccessibilityIdentifier(text(item.uuid));
    label->setAdjustsFontSizeToFitWidth(flag(item.adjustsFontSizeToFitWidth));
    label->setTextAlignment(integer(item.textAlignment));
    label->setBackgroundColor(colour(item.backgroundColorStr));
    label->setText(text(item.text));
    label->setNumberOfLines(0);
    label->setFont(UIFont::systemFontOfSize(number(item.fontSize)));
    label->setUserInteractionEnabled(true);
    label->setAlpha(number(item.alpha));
    label->layer()->setBorderColor(colour(item.borderColorStr));
    finishLayer(*label, item, cornerRadius);
    return label;
}

std::shared_ptr<UIView> makeImageView(const UIBoardItemModel& item, const CGRect& frame, float cornerRadius)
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
    if (nv::text::utf16LengthReaches(encoded, kMinimumUsableLength)) {
        // Bytes that make no picture still give the view an (empty) image.
        auto image = UIToolManager::base64ToImage(encoded);
        imageView->setImage(image ? image : UIImage::empty());
    }
    finishLayer(*imageView, item, cornerRadius);
    return imageView;
}

} // namespace

std::string OrloModelManager::addModelViewToSuperView(const std::shared_ptr<UIView>& view, const std::string& identifier)
{
    view->layer()->setMasksToBounds(true);
    const ScreenSlot* slot = nivora::screenSlotForIdentifier(identifier);
    if (!slot)
        return "unknown slot " + identifier;
    auto& settings = MMLocalSettingManager::shared();

    // A slot without an unchanged status is rebuilt on every call; its flag is not read.
    if (slot->unchangedStatus) {
        const bool needsRefresh = nv::text::toBool(settings.getValueForKey(slot->needRefreshKey));
        // The width is recorded as a double and read back in single precision, then
        // compared with the exact current width: a width that single precision cannot
        // hold never matches, so such a host is rebuilt on every call.
        const double width = view->frame().size.width;
        const auto unchanged = std::find_if(m_objects.begin(), m_objects.end(), [&](const SceneRecord& record) {
            return record.identifier == identifier && double(static_cast<float>(record.W)) == width;
        });
        if (unchanged != m_objects.end() && !needsRefresh)
            return std::string(*slot->unchangedStatus);
        if (needsRefresh)
            settings.saveValue("0", std::string(slot->needRefreshKey));
    }

    const auto board = UIToolManager::getModelForSlot(slot->code);
    if (!board->isValid()) {
        removeModelViewWithIdentifier(identifier);
        return "model 无效";
    }
    removeModelViewWithIdentifier(identifier);

    auto boardView = UIView::create<UIView>(view->bounds());
    boardView->setRestorationIdentifier(identifier);
    boardView->setAlpha(number(board->alpha));
    boardView->setBackgroundColor(colour(board->backgroundColorStr));
    boardView->layer()->setBorderWidth(number(board->borderWidth));
    boardView->layer()->setBorderColor(colour(board->borderColorStr));

    std::vector<PlayerRecord> players;
    buildItems(*board, *boardView, *view, identifier, players);
    m_players[slot->code] = std::make_shared<const std::vector<PlayerRecord>>(std::move(players));
    startSlot(*slot);

    view->insertSubviewAtIndex(boardView, slot->boardViewIndex);
    m_objects.push_back({identifier, view, boardView, view->frame().size.width});
    return "success";
}

void OrloModelManager::buildItems(const UIBoardModel& board, UIView& boardView, const UIView& host,
                                  const std::string& identifier, std::vector<PlayerRecord>& players) const
{
    const double W = host.frame().size.width;
    const double H = host.frame().size.height;
    for (const auto& itemPointer : board.items) {
        const UIBoardItemModel& item = *itemPointer;
        const CGRect frame = itemFrame(item, W, H);
        const float cornerRadius = number(item.cornerRadius);
        const std::string& kind = text(item.name);

        if (kind == kUIBoardItemKindText) {
            boardView.addSubview(makeLabel(item, frame, cornerRadius));
        } else if (kind == kUIBoardItemKindImage) {
            boardView.addSubview(makeImageView(item, frame, cornerRadius));
        } else if (kind == kUIBoardItemKindVideo) {
            auto videoView = UIView::create<UIView>(frame);
            videoView->setAccessibilityIdentifier(text(item.uuid));
            videoView->setBackgroundColor(colour(item.backgroundColorStr));
            videoView->setContentMode(integer(item.contentMode));
            videoView->setClipsToBounds(true);
            videoView->setAlpha(number(item.alpha));
            videoView->layer()->setBorderColor(colour(item.borderColorStr));
            const std::string& url = text(item.videoUrl);
            if (nv::text::utf16LengthReaches(url, kMinimumUsableLength)) {
                auto player = AVPlayer::playerWithPlayerItem(AVPlayerItem::playerItemWithURL(NSURL::URLWithString(url)));
                if (UIDevice::currentDevice()->systemVersionNumber() >= 12.0)
                    player->setPreventsDisplaySleepDuringVideoPlayback(false);
                player->setVolume(flag(item.haveVolume) ? 1.0f : 0.0f);
                auto playerLayer = AVPlayerLayer::playerLayerWithPlayer(player);
                playerLayer->setFrame(videoView->bounds());
                playerLayer->setVideoGravity(AVLayerVideoGravityResizeAspectFill);
                videoView->layer()->addSublayer(playerLayer);
                players.push_back({identifier, player, "1"});
            }
            finishLayer(*videoView, item, cornerRadius);
            boardView.addSubview(videoView);
        }
    }
}

void OrloModelManager::removeModelViewWithIdentifier(const std::string& identifier)
{
    const ScreenSlot* slot = nivora::screenSlotForIdentifier(identifier);
    if (!slot)
        return;
    const auto record = std::find_if(m_objects.begin(), m_objects.end(),
                                     [&](const SceneRecord& r) { return r.identifier == identifier; });
    if (record != m_objects.end()) {
        const auto host = record->view;
        host->setBackgroundColor(UIColor::clearColor());
        m_objects.erase(record);
        const auto subviews = host->subviews(); // a copy: removal changes the list
        for (const auto& subview : subviews)
            if (subview->restorationIdentifier() == identifier)
                subview->removeFromSuperview();
    }
    pauseSlot(*slot);
    m_players[slot->code] = std::make_shared<const std::vector<PlayerRecord>>();
}

std::shared_ptr<UIView> OrloModelManager::getCCScreenModelView()
{
    for (const auto& record : m_objects)
        if (record.identifier == nivora::screenSlot(UIBoardSlotControlCenter).identifier)
            return record.boardView;
    return UIView::create<UIView>();
}
