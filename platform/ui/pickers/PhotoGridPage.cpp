/*
 * Shows the device's pictures in a grid and hands the tapped one to onPick at full size. Loading
 * the view fixes the cell side, fills m_pictures with originals and thumbnails of that side, and
 * only then builds the grid, with the page as both its data source and delegate. An item's index
 * is its index in m_pictures, for cells and taps alike, so the list must not change without the
 * grid being reloaded.
 */
#include "platform/ui/pickers/PhotoGridPage.h"

#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/FileManager.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIGraphicsImageContext.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>
#include <cmath>

namespace {

// A thumbnail filling its cell.
class PhotoGridCell : public UICollectionViewCell {
    NV_OBJC_CLASS(PhotoGridCell, UICollectionViewCell)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
            // Super goes first because it sizes the content view, whose bounds the image view then
            // copies.
            objc::sendSuper(PhotoGridCell::objcClass(), self, sel::layoutSubviews);
            auto* cell = static_cast<PhotoGridCell*>(self);
            cell->imageView->setFrame(cell->contentView()->bounds());
        });
    }

    PhotoGridCell()
    {
        imageView->setClipsToBounds(true);
        contentView()->addSubview(imageView);
    }

    std::shared_ptr<UIImageView> imageView = UIView::create<UIImageView>();
};

PhotoGridPage* asPage(objc::Object* self)
{
    return static_cast<PhotoGridPage*>(self);
}

// The picture drawn over a square of `side` points, filling it, centred.
std::shared_ptr<const UIImage> squareThumbnail(const std::shared_ptr<const UIImage>& picture, CGFloat side)
{
    const CGSize size = picture->size();
    // The larger ratio makes the picture cover the square. A 400 by 300 picture with side 75 gets
    // max(0.1875, 0.25) = 0.25 and is drawn 100 by 75 at x = -12.5, losing 12.5 points at each
    // side. The division needs a non-empty picture, which loadPictures ensures.
    const CGFloat factor = std::max(side / size.width, side / size.height);
    const CGSize drawn{size.width * factor, size.height * factor};
    UIGraphicsBeginImageContextWithOptions({side, side}, true, 0);
    UIImageDrawInRect(picture, CGRectMake((side - drawn.width) / 2, (side - drawn.height) / 2, drawn.width, drawn.height));
    // The image has to be taken while the context is still open.
    auto thumbnail = UIGraphicsGetImageFromCurrentImageContext();
    UIGraphicsEndImageContext();
    return thumbnail;
}

} // namespace

void PhotoGridPage::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(PhotoGridPage::objcClass(), self, sel::viewDidLoad);
        auto* page = asPage(self);
        auto view = page->view();
        view->setBackgroundColor(UIColor::whiteColor());
        const CGFloat width = view->bounds().size.width;
        // Width 320 gives (320 - 3 * 2) / 4 = 78.5, rounded down to 78. Four cells and their gaps
        // then take 318, and the layout spreads the spare 2 points over the gaps of every line but
        // the last.
        const CGFloat side = std::floor((width - (kColumns - 1) * kSpacing) / kColumns);
        page->loadPictures(side);
        auto layout = objc::make<UICollectionViewFlowLayout>();
        layout->setItemSize({side, side});
        layout->setMinimumInteritemSpacing(kSpacing);
        layout->setMinimumLineSpacing(kSpacing);
        page->m_grid = UICollectionView::create(view->bounds(), layout);
        page->m_grid->setBackgroundColor(UIColor::whiteColor());
        // The identifier must match the one dequeued below, as an unregistered one throws; the
        // cast to PhotoGridCell there also relies on this class.
        page->m_grid->registerClass(PhotoGridCell::objcClass(), "photo");
        // The grid holds the page weakly while the page owns the grid, so the two form no
        // ownership cycle.
        auto source = page->shared_from_this();
        page->m_grid->setDataSource(source);
        page->m_grid->setCollectionDelegate(source);
        view->addSubview(page->m_grid);
    });
    cls->addMethod(sel::viewWillLayoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(PhotoGridPage::objcClass(), self, sel::viewWillLayoutSubviews);
        auto* page = asPage(self);
        // The grid is null until "viewDidLoad" has built it. Only its frame follows the view here;
        // the item size and thumbnails keep the side computed at loading.
        if (page->m_grid)
            page->m_grid->setFrame(page->view()->bounds());
    });
    // The section is ignored because the page answers no section count, which leaves the grid with
    // one section.
    cls->addMethod(sel::collectionView_numberOfItemsInSection, [](objc::Object* self, SEL, UICollectionView*, long) {
        return static_cast<long>(asPage(self)->m_pictures.size());
    });
    cls->addMethod(sel::collectionView_cellForItemAtIndexPath,
                   [](objc::Object* self, SEL, UICollectionView* grid, IndexPathRef path) {
                       auto cell = grid->dequeueReusableCellWithReuseIdentifier("photo", path);
                       const Picture& picture = asPage(self)->m_pictures.at(static_cast<size_t>(path->item()));
                       auto* photo = static_cast<PhotoGridCell*>(cell.get());
                       // A cell from the pool still carries its previous picture and identifier,
                       // so both are set every time.
                       photo->imageView->setImage(picture.thumbnail);
                       photo->setAccessibilityIdentifier(picture.identifier);
                       return cell;
                   });
    cls->addMethod(sel::collectionView_didSelectItemAtIndexPath,
                   [](objc::Object* self, SEL, UICollectionView* grid, IndexPathRef path) {
                       auto* page = asPage(self);
                       // Deselecting before the callback leaves no cell marked after a pick.
                       grid->deselectItemAtIndexPath(path, false);
                       if (page->onPick)
                           page->onPick(page->m_pictures.at(static_cast<size_t>(path->item())).original);
                   });
}

PhotoGridPage::PhotoGridPage()
{
    setTitle("照片");
}

void PhotoGridPage::loadPictures(CGFloat side)
{
    // Clearing first makes a repeated call replace the list instead of appending to it.
    m_pictures.clear();
    for (const auto& record : nv::device::readPhotoCatalogue()) {
        if (record.kind != nv::device::PhotoKind::Image || record.storage != nv::device::PhotoStorage::OnDevice)
            continue;
        auto bytes = nv::files::read(record.path);
        auto original = bytes ? UIImage::imageWithData(*bytes) : nullptr;
        // Files that cannot be read, decoded or drawn are logged and left out, so indexes count
        // the pictures shown, not the catalogue's records.
        if (!original || original->isEmpty()) {
            nv::syslog::write("image picker: cannot show " + record.path);
            continue;
        }
        // The original stays beside its thumbnail, so a pick needs no second read.
        m_pictures.push_back({record.identifier, original, squareThumbnail(original, side)});
    }
}
