/*
 * Fills a grid with videos from two sources and hands one URL back. initData requests image data
 * for each library asset; the answers collect in m_albumEntries on the main queue, and the one for
 * the last asset triggers getLocalVideoPaths, which adds the custom files and reloads the grid. A
 * tap goes through choose, which resolves a library asset to a URL when needed, to finishChoice,
 * which pops the page and calls the block. The lists and the flags m_scanEnded and m_chosen are
 * plain members without a lock, so they belong to the main thread.
 */
#include "panel/PanelColors.h"
#include "panel/SelectVideoVC.h"

#include "model/MMLocalSettingManager.h"
#include "panel/CustomVideoFolder.h"
#include "panel/MMHUD.h"
#include "panel/TextBarButton.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Text.h"
#include "platform/media/PHImageManager.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"

#include <algorithm>

namespace {

constexpr const char* kHelpMessage =
    "注意事项：\n如果选择不到相册中的视频，说明相册中视频未下载到本地。需要在相册中复制一次(复制过程会完整下载视频)，"
    "再删除复制视频即可。\n\n"
    "温馨提示：\n视频素材可以在抖音中下载保存到相册后使用。\n\n"
    "注意：\n如果按照上述操作后仍然读取不到视频，请将视频文件命名为 xxx.mp4并放置此路径下：\n"
    "var/mobile/Media/nivora/video/\n文件命名仅支持英文字母！";

// The cast is unchecked; it holds because the methods using it are registered on this class alone.
SelectVideoVC* asPicker(objc::Object* self)
{
    return static_cast<SelectVideoVC*>(self);
}

} // namespace

void SelectVideoVC::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(SelectVideoVC::objcClass(), self, sel::viewDidLoad);
        // The grid has to exist before the scan: with the library switched off, initData reaches
        // reloadData in the same call.
        asPicker(self)->initSubviews();
        asPicker(self)->initData();
    });
    cls->addMethod(sel::helpAction, [](objc::Object* self, SEL, id) { asPicker(self)->showAlert(kHelpMessage); });
    cls->addMethod(sel::collectionView_numberOfItemsInSection,
                   [](objc::Object* self, SEL, UICollectionView*, long) { return long(asPicker(self)->m_dataArray.size()); });
    cls->addMethod(sel::collectionView_cellForItemAtIndexPath,
                   [](objc::Object* self, SEL, UICollectionView* grid, IndexPathRef path) {
                       auto cell = std::dynamic_pointer_cast<SelectVideoCell>(
                           grid->dequeueReusableCellWithReuseIdentifier(SelectVideoCell::kReuseIdentifier, path));
                       cell->setDic(asPicker(self)->m_dataArray.at(path->item()));
                       return std::static_pointer_cast<UICollectionViewCell>(cell);
                   });
    cls->addMethod(sel::collectionView_didSelectItemAtIndexPath,
                   [](objc::Object* self, SEL, UICollectionView*, IndexPathRef path) { asPicker(self)->choose(path->item()); });
}

void SelectVideoVC::initSubviews()
{
    auto page = view();
    const CGRect bounds = page->bounds();
    const CGSize screen = UIScreen::mainScreen()->bounds().size;
    auto layout = objc::make<UICollectionViewFlowLayout>();
    // Two columns: the 30 points are the two side insets of 10 and a gap of 10. A page 390 wide
    // gives cells of (390 - 30) * 0.5 = 180, and on a 390 x 844 screen they are about 389.5 high,
    // so each cell has the screen's proportions.
    const CGFloat itemWidth = (bounds.size.width - 30) * 0.5;
    layout->setItemSize(CGSizeMake(itemWidth, itemWidth * (screen.height / screen.width)));
    layout->setSectionInset(UIEdgeInsets{10, 10, 0, 10});
    m_collectionView = UICollectionView::create(bounds, layout);
    m_collectionView->setBackgroundColor(nivora::panel::rgb(242, 242, 242));
    m_collectionView->registerClass(SelectVideoCell::objcClass(), SelectVideoCell::kReuseIdentifier);
    auto self = shared_from_this();
    m_collectionView->setDataSource(self);
    m_collectionView->setCollectionDelegate(self);
    page->addSubview(m_collectionView);

    navigationItem()->setRightBarButtonItem(nivora::panel::textBarButton("帮助", self, sel::helpAction.sel()));
}

void SelectVideoVC::initData()
{
    MMHUD::showMessage(*view(), kScanningTip);
    m_dataArray.clear();
    m_albumEntries.clear();
    m_customEntries.clear();
    m_scanEnded = false;
    // With this setting on, the photo library is not queried and the list holds custom files only.
    if (nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::notShowAlbum)))
        return getLocalVideoPaths();
    auto albums = PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeSmartAlbum,
                                                                   PHAssetCollectionSubtypeSmartAlbumVideos, nullptr);
    std::vector<std::shared_ptr<PHFetchResult<PHAsset>>> assetsOfAlbums;
    for (const auto& album : *albums)
        assetsOfAlbums.push_back(PHAsset::fetchAssetsInAssetCollection(album, nullptr));
    // The scan is ended by the answer for the last asset of the last album. Where there is no such
    // asset no answer could end it, so the folder is read at once.
    if (assetsOfAlbums.empty() || assetsOfAlbums.back()->count() == 0)
        return getLocalVideoPaths();

    // Pending requests hold the picker weakly, so leaving the page lets it go and late answers are
    // dropped.
    std::weak_ptr<objc::Object> weak = shared_from_this();
    auto manager = PHImageManager::defaultManager();
    for (size_t album = 0; album < assetsOfAlbums.size(); ++album) {
        const auto& assets = *assetsOfAlbums[album];
        for (size_t index = 0; index < assets.count(); ++index) {
            // With albums of 3 and 2 assets, only album 1, index 1 is marked last.
            const bool last = album + 1 == assetsOfAlbums.size() && index + 1 == assets.count();
            auto asset = assets.objectAtIndex(index);
            // The asset travels with its request, because the entry built from the answer needs it
            // later to find the video itself.
            manager->requestImageDataForAsset(
                asset, nullptr,
                [weak, asset, last](std::optional<nv::Bytes> data, const std::string&, int, const PHInfoDictionary&) {
                    // Answers come on background threads in any order: the list is
                    // only ever changed on the main queue.
                    dispatch_async(dispatch_get_main_queue(), [weak, asset, last, data = std::move(data)]() mutable {
                        if (auto self = weak.lock())
                            asPicker(self.get())->thumbnailArrived(asset, std::move(data), last);
                    });
                });
        }
    }
}

// An answer without data adds no entry but still counts as the end of the scan when it belongs to
// the last asset; otherwise the scanning tip would stay up.
void SelectVideoVC::thumbnailArrived(std::shared_ptr<objc::Object> asset, std::optional<nv::Bytes> data, bool last)
{
    if (data) {
        SelectVideoEntry entry;
        entry.type = SelectVideoEntry::Kind::album;
        entry.thumbnail = std::make_shared<VideoThumbnail>(std::move(*data));
        entry.asset = std::move(asset);
        m_albumEntries.push_back(std::move(entry));
    }
    // The answer for the last asset ends the scan, whichever order the answers
    // came in; later ones wait in the list for the next reload.
    if (last && !m_scanEnded)
        getLocalVideoPaths();
}

void SelectVideoVC::getLocalVideoPaths()
{
    // Set before the reload, so that thumbnailArrived does not start the folder pass a second time
    // in this scan.
    m_scanEnded = true;
    // The custom list is rebuilt from nothing, so calling this again does not double the files.
    m_customEntries.clear();
    for (auto& video : nivora::panel::customFolderVideos()) {
        SelectVideoEntry entry;
        entry.type = SelectVideoEntry::Kind::custom;
        entry.videoPath = std::move(video.videoPath);
        entry.fileName = std::move(video.fileName);
        m_customEntries.push_back(std::move(entry));
    }
    reloadGrid();
    // Nothing from either source replaces the scanning tip with a notice given a time of 2.0;
    // otherwise the tip is simply taken away.
    if (m_dataArray.empty())
        MMHUD::showMessage_afterhide(*view(), kNothingFound, 2.0);
    else
        MMHUD::dismissTip(*view());
}

void SelectVideoVC::reloadGrid()
{
    // Both lists are copied backwards: custom files a, b and library videos x, y give b, a, y, x.
    // The source lists stay as they are, so a later reload can start from them again.
    m_dataArray.assign(m_customEntries.rbegin(), m_customEntries.rend());
    m_dataArray.insert(m_dataArray.end(), m_albumEntries.rbegin(), m_albumEntries.rend());
    m_collectionView->reloadData();
}

void SelectVideoVC::choose(size_t index)
{
    // Without a receiver for the URL a tap does nothing, and the page stays open.
    if (!selectedVideoBlock || index >= m_dataArray.size() || m_chosen)
        return;
    // Only the first choice counts: a second tap while the library answers would
    // otherwise pop a second page.
    m_chosen = true;
    // The reference is used only before this call returns. The callback below does not capture it,
    // since a reload could replace the list in the meantime.
    const SelectVideoEntry& entry = m_dataArray[index];
    // A custom entry already carries its URL text, so no request is needed.
    if (entry.type == SelectVideoEntry::Kind::custom)
        return finishChoice(entry.videoPath);
    std::weak_ptr<objc::Object> weak = shared_from_this();
    PHImageManager::defaultManager()->requestAVAssetForVideo(
        std::dynamic_pointer_cast<PHAsset>(entry.asset), nullptr,
        [weak](std::shared_ptr<AVAsset> video, std::shared_ptr<AVAudioMix>, const PHInfoDictionary&) {
            // The answer may come on another thread, while the flag and the navigation stack
            // belong to the main one.
            dispatch_async(dispatch_get_main_queue(), [weak, video] {
                auto self = weak.lock();
                if (!self)
                    return;
                auto* picker = asPicker(self.get());
                // Only a URL asset has an address to hand over. A null answer or another kind of
                // asset falls through to the notice.
                if (auto urlAsset = std::dynamic_pointer_cast<AVURLAsset>(video); urlAsset && urlAsset->URL())
                    return picker->finishChoice(urlAsset->URL()->absoluteString());
                // The choice failed, so taps are accepted again. The notice appears only while
                // this page is still on top.
                picker->m_chosen = false;
                if (picker->isOnTop())
                    picker->showAlert(kNotDownloaded);
            });
        });
}

// A picker outside a navigation controller counts as not on top, so finishChoice does nothing for
// it.
bool SelectVideoVC::isOnTop() const
{
    auto navigation = navigationController();
    return navigation && navigation->topViewController().get() == this;
}

void SelectVideoVC::finishChoice(const std::string& videoUrl)
{
    // A picker already left (the back button) hands nothing over.
    if (!isOnTop())
        return;
    // The pop can drop the navigation controller's reference, perhaps the last one; this one keeps
    // the block and the object alive until the call is over.
    auto keep = shared_from_this();
    // The pop comes before the block, so the block runs with the picker already told to leave.
    objc::send(navigationController(), sel::popViewControllerAnimated, true);
    if (selectedVideoBlock)
        selectedVideoBlock(videoUrl);
}

void SelectVideoVC::showAlert(const std::string& message)
{
    auto notice = UIAlertController::alertControllerWithTitle("注意", message, UIAlertControllerStyle::Alert);
    notice->addAction(UIAlertAction::actionWithTitle("知道了", UIAlertActionStyle::Cancel));
    presentViewController(notice, true);
}
