#pragma once
// A cell of the video picker's grid: a photo-library video shows its thumbnail, a
// custom-folder file its name.

#include "panel/VideoThumbnail.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/grids/UICollectionViewCell.h"

#include <memory>
#include <string>

// One video the picker offers.
struct SelectVideoEntry {
    enum class Kind { album, custom } type = Kind::album;
    std::string videoPath;                     // custom: the file URL
    std::shared_ptr<VideoThumbnail> thumbnail; // album: decoded when a cell shows it
    std::shared_ptr<objc::Object> asset;       // album: the photo-library asset
    std::string fileName;                      // custom: the path below the folder
};

class SelectVideoCell : public UICollectionViewCell {
    NV_OBJC_CLASS(SelectVideoCell, UICollectionViewCell)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "videoCell";

    SelectVideoCell();

    const std::shared_ptr<UIImageView>& imgV() const { return m_imgV; }
    const std::shared_ptr<UILabel>& nameLabel() const { return m_nameLabel; }
    void setDic(const SelectVideoEntry& entry);

private:
    std::shared_ptr<UIImageView> m_imgV;
    std::shared_ptr<UILabel> m_nameLabel;
};
