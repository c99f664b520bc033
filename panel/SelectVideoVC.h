#pragma once
// The video picker: a two-column grid of the photo library's videos and the custom
// folder's files (custom files first). A choice closes the picker and hands the
// video's URL text to selectedVideoBlock; leaving with the back button hands nothing.

#include "panel/SelectVideoCell.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/grids/UICollectionView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace sel {
inline constinit objc::TypedSelector<void(id)> helpAction{"helpAction:"};
}

class SelectVideoVC : public UIViewController {
    NV_OBJC_CLASS(SelectVideoVC, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr const char* kScanningTip = "正在扫描视频,请稍等...";
    static constexpr const char* kNothingFound = "未扫描视频文件，请点击右上角'帮助'按钮，查看详情";
    static constexpr const char* kNotDownloaded = "视频未下载到本地,请点击右上角'帮助'！";

    std::function<void(const std::string& videoUrl)> selectedVideoBlock;

    const std::vector<SelectVideoEntry>& dataArray() const { return m_dataArray; }
    const std::shared_ptr<UICollectionView>& collectionView() const { return m_collectionView; }

    // Scans the photo library, then the custom folder, and fills the grid.
    void initData();
    void getLocalVideoPaths();
    // Shows the custom files, then the library's videos, each last-listed first:
    // every library answer that has arrived so far, late ones included.
    void reloadGrid();
    void choose(size_t index);

private:
    void initSubviews();
    void thumbnailArrived(std::shared_ptr<objc::Object> asset, std::optional<nv::Bytes> data, bool last);
    void finishChoice(const std::string& videoUrl);
    void showAlert(const std::string& message);
    bool isOnTop() const;

    std::vector<SelectVideoEntry> m_dataArray;
    std::vector<SelectVideoEntry> m_albumEntries; // filled by the photo library's answers
    std::vector<SelectVideoEntry> m_customEntries;
    std::shared_ptr<UICollectionView> m_collectionView;
    bool m_scanEnded = false;
    bool m_chosen = false;
};
