// One-step video intake: when the companion cleaner has saved a video into the photo
// library, the library's last video becomes a new full-screen board with sound, saved
// in the template library and applied to the home screen, whose needs-refresh flag is
// set so the next home-screen build shows it.

#include "scene/OrloModelManager.h"

#include "model/MMLocalSettingManager.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "platform/media/AVAsset.h"
#include "platform/media/PHAsset.h"
#include "platform/media/PHImageManager.h"
#include "platform/ui/UIScreen.h"

#include <mutex>

namespace {

constexpr const char* kLocalFilePrefix = "file://";

// The URLs collected by one run of the intake. Answers arrive on background threads,
// several at a time, so every access takes the lock.
class CollectedURLs {
public:
    void append(std::string url)
    {
        std::lock_guard lock(m_mutex);
        m_urls.push_back(std::move(url));
    }
    std::optional<std::string> last() const
    {
        std::lock_guard lock(m_mutex);
        if (m_urls.empty())
            return std::nullopt;
        return m_urls.back();
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_urls;
};

// The delivered video's URL as text: a URL asset's URL, "(null)" for anything else
// (a video that is not on the device has no URL).
std::string urlText(const std::shared_ptr<AVAsset>& asset)
{
    const auto urlAsset = std::dynamic_pointer_cast<AVURLAsset>(asset);
    if (!urlAsset || !urlAsset->URL())
        return "(null)";
    return urlAsset->URL()->absoluteString();
}

} // namespace

void OrloModelManager::DYSetHomeScreenVideo()
{
    if (!nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::douyinOneStep)))
        return;

    auto collected = std::make_shared<CollectedURLs>();
    const auto videos = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr);
    const auto lastVideo = videos->lastObject();
    std::weak_ptr<OrloModelManager> weakSelf = weak_from_this();

    auto options = std::make_shared<PHVideoRequestOptions>();
    options->setVersion(PHVideoRequestOptionsVersionOriginal);
    for (size_t index = 0; index < videos->count(); ++index) {
        const auto asset = videos->objectAtIndex(index);
        PHImageManager::defaultManager()->requestAVAssetForVideo(asset, options,
            [collected, asset, lastVideo, weakSelf](std::shared_ptr<AVAsset> video, std::shared_ptr<AVAudioMix>,
                                                     const PHInfoDictionary&) {
                std::string url = urlText(video);
                if (url.starts_with(kLocalFilePrefix))
                    collected->append(std::move(url));
                if (asset != lastVideo)
                    return;
                const auto newest = collected->last();
                if (!newest)
                    return;
                if (auto self = weakSelf.lock())
                    self->createBoardModel(*newest);
            });
    }
}

void OrloModelManager::createBoardModel(const std::string& videoUrl)
{
    auto& settings = MMLocalSettingManager::shared();
    const long count = settings.nextCountForKey(MMSettingKey::douyinCount);

    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto item = std::make_shared<UIBoardItemModel>();
    item->name = std::string(kUIBoardItemKindVideo);
    item->uuid = UIToolManager::getUUID();
    item->x = "0";
    item->y = "0";
    item->w = nv::text::format("%.1lf", screen.size.width);
    item->h = nv::text::format("%.1lf", screen.size.height);
    item->alpha = "1";
    item->backgroundColorStr = "0,0,0,1";
    item->videoUrl = videoUrl;
    item->haveVolume = "1";

    auto board = std::make_shared<UIBoardModel>();
    board->name = nv::text::format("抖音净化桌面视频模型:%ld", count);
    board->uuid = UIToolManager::getUUID();
    board->alpha = "1.0";
    board->backgroundColorStr = "0,0,0,1";
    board->items = {item};

    UIToolManager::updateUIBoardModel(*board);
    UIToolManager::applyUIBoardModel(*board, UIBoardSlotHome);
    settings.saveValue("1", std::string(nivora::screenSlot(UIBoardSlotHome).needRefreshKey));
}
