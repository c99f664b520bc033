#pragma once
// The image picker's page: the library's pictures on the device as a grid of square
// thumbnails (each the picture drawn into its square, aspect fill).

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/grids/UICollectionView.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

class PhotoGridPage : public UIViewController {
    NV_OBJC_CLASS(PhotoGridPage, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr int kColumns = 4;
    static constexpr CGFloat kSpacing = 2;

    PhotoGridPage();

    struct Picture {
        std::string identifier;
        std::shared_ptr<const UIImage> original;
        std::shared_ptr<const UIImage> thumbnail;
    };
    const std::vector<Picture>& pictures() const { return m_pictures; }
    const std::shared_ptr<UICollectionView>& grid() const { return m_grid; }

    std::function<void(const std::shared_ptr<const UIImage>& original)> onPick;

private:
    void loadPictures(CGFloat side);

    std::vector<Picture> m_pictures;
    std::shared_ptr<UICollectionView> m_grid;
};
