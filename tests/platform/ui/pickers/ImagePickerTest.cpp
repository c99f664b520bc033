/*
 * Runs the photo picker against a small library and checks what its delegate receives. Set-up
 * stores four catalogue entries, of which the picker should offer two, and shows a window with a
 * root page. Each test presents the picker from that page, taps a thumbnail or the cancel button,
 * and lets virtual time pass so that the dismissal is finished before it looks at the result.
 */
#include "platform/device/PhotoCatalogue.h"
#include "platform/foundation/FileManager.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/pickers/PhotoGridPage.h"
#include "platform/ui/pickers/UIImagePickerController.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

using namespace std::chrono_literals;

namespace {

// Remembers what the picker told it; dismisses the picker after a pick, as a panel does.
class PickerDelegate : public NSObject {
    NV_OBJC_CLASS(PickerDelegate, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::imagePickerController_didFinishPickingMediaWithInfo,
                       [](objc::Object* self, SEL, UIImagePickerController* picker, UIImagePickerInfo info) {
                           static_cast<PickerDelegate*>(self)->picked.push_back(info[UIImagePickerControllerOriginalImage]);
                           picker->dismissViewControllerAnimated(true);
                       });
        cls->addMethod(sel::imagePickerControllerDidCancel, [](objc::Object* self, SEL, UIImagePickerController* picker) {
            ++static_cast<PickerDelegate*>(self)->cancels;
            picker->dismissViewControllerAnimated(true);
        });
    }
    std::vector<std::shared_ptr<const UIImage>> picked;
    int cancels = 0;
};

// Makes a picture of one colour. The 32-bit value is copied as it lies in memory, four bytes a
// pixel and rows without padding, so the tests can compare pixelAt with the same number; 40 by 20
// takes 3200 bytes.
std::shared_ptr<const UIImage> solid(int width, int height, std::uint32_t argb)
{
    std::vector<std::uint8_t> pixels(static_cast<size_t>(width * height * 4));
    for (size_t at = 0; at < pixels.size(); at += 4)
        std::memcpy(&pixels[at], &argb, 4);
    return *UIImage::withPixels(width, height, width * 4, std::move(pixels));
}

class ImagePicker : public nv::test::DeviceRootTest {
protected:
    void SetUp() override
    {
        // GoogleTest calls just this override, so the base fixture has to be set up by hand, and
        // before the first file is written.
        DeviceRootTest::SetUp();
        // The library: a red picture, a video, a blue picture only in the cloud, a green picture.
        addPicture("IMG_0001.PNG", solid(40, 20, 0xFFFF0000u), nv::device::PhotoStorage::OnDevice);
        // The video is a catalogue entry without a file, while the cloud picture below does get
        // one. The recorded kind and storage, not the files, should keep both out of the grid.
        ASSERT_TRUE(nv::device::addToPhotoCatalogue(nv::device::PhotoKind::Video, "/var/mobile/Media/DCIM/IMG_0002.MP4",
                                                    nv::device::PhotoStorage::OnDevice).ok());
        addPicture("IMG_0003.PNG", solid(20, 20, 0xFF0000FFu), nv::device::PhotoStorage::CloudOnly);
        addPicture("IMG_0004.PNG", solid(20, 40, 0xFF00FF00u), nv::device::PhotoStorage::OnDevice);

        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        root = UIViewController::create();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        time.runUntilIdle();
    }
    // Returns nothing because ASSERT_TRUE needs a void function. The folder is created on each
    // call, which must also succeed when it exists already; the catalogue entry follows once the
    // file is in place.
    void addPicture(const std::string& name, const std::shared_ptr<const UIImage>& image, nv::device::PhotoStorage storage)
    {
        const std::string path = "/var/mobile/Media/DCIM/" + name;
        auto png = UIImagePNGRepresentation(*image);
        ASSERT_TRUE(png.ok());
        ASSERT_TRUE(nv::files::createFolders("/var/mobile/Media/DCIM").ok());
        ASSERT_TRUE(nv::files::writeAtomically(path, *png).ok());
        ASSERT_TRUE(nv::device::addToPhotoCatalogue(nv::device::PhotoKind::Image, path, storage).ok());
    }
    // The delegate may be any runtime object, even one without picker methods. One virtual second
    // covers the presentation, so the grid can be tapped on return.
    std::shared_ptr<UIImagePickerController> present(const std::shared_ptr<objc::Object>& delegate)
    {
        auto picker = UIImagePickerController::create();
        picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
        picker->setPickerDelegate(delegate);
        root->presentViewController(picker, true);
        time.runFor(1s);
        return picker;
    }
    std::shared_ptr<PhotoGridPage> page(const UIImagePickerController& picker)
    {
        return std::dynamic_pointer_cast<PhotoGridPage>(picker.topViewController());
    }
    // Item frames are in the grid's scrolled content; converting to a null view gives the window
    // position that the driver taps.
    CGPoint centreOfItem(const PhotoGridPage& grid, long item)
    {
        const CGRect frame = grid.grid()->frameForItemAtIndexPath(*NSIndexPath::indexPathForItem(item, 0));
        const CGRect onScreen = grid.grid()->convertRectToView(frame, nullptr);
        return {CGRectGetMidX(onScreen), CGRectGetMidY(onScreen)};
    }

    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIViewController> root;
};

TEST_F(ImagePicker, ATapOnAThumbnailGivesTheDelegateTheOriginalPicture)
{
    EXPECT_FALSE(UIImagePickerController::isSourceTypeAvailable(UIImagePickerControllerSourceType::Camera));
    auto delegate = objc::make<PickerDelegate>();
    auto picker = present(delegate);
    auto grid = page(*picker);
    ASSERT_TRUE(grid);
    EXPECT_EQ(grid->title(), "照片");
    // Red and green remain, so index 1 is the green picture of 20 by 40.
    ASSERT_EQ(grid->pictures().size(), 2u) << "pictures on the device only, in library order";
    EXPECT_EQ(grid->grid()->visibleCells().size(), 2u);
    // A quarter-wide square thumbnail of the green picture, filled (the middle is green).
    const auto& thumbnail = grid->pictures()[1].thumbnail;
    ASSERT_TRUE(thumbnail);
    // Four columns have three gaps between them; the width left is divided by four and cut to
    // whole points.
    EXPECT_EQ(thumbnail->size().width, std::floor((390 - 3 * PhotoGridPage::kSpacing) / 4));
    EXPECT_EQ(thumbnail->pixelAt(thumbnail->width() / 2, thumbnail->height() / 2), 0xFF00FF00u);

    ASSERT_TRUE(driver.tap(centreOfItem(*grid, 1)).ok());
    time.runFor(1s);
    ASSERT_EQ(delegate->picked.size(), 1u);
    ASSERT_TRUE(delegate->picked[0]);
    // 20 by 40 is the stored size, which tells the original from the square thumbnail.
    EXPECT_EQ(delegate->picked[0]->width(), 20);
    EXPECT_EQ(delegate->picked[0]->height(), 40);
    EXPECT_EQ(delegate->picked[0]->pixelAt(5, 5), 0xFF00FF00u);
    EXPECT_FALSE(root->presentedViewController()) << "the delegate dismissed the picker";
}

TEST_F(ImagePicker, CancelClosesThePickerAndPicksNothing)
{
    auto delegate = objc::make<PickerDelegate>();
    present(delegate);
    ASSERT_TRUE(driver.tapText("取消").ok());
    time.runFor(1s);
    EXPECT_EQ(delegate->cancels, 1);
    EXPECT_TRUE(delegate->picked.empty());
    EXPECT_FALSE(root->presentedViewController());

    // A delegate that answers neither: the picker closes itself either way.
    auto silent = objc::make<NSObject>();
    auto picker = present(silent);
    ASSERT_TRUE(driver.tapText("取消").ok());
    time.runFor(1s);
    EXPECT_FALSE(root->presentedViewController());
    picker = present(silent);
    ASSERT_TRUE(driver.tap(centreOfItem(*page(*picker), 0)).ok());
    time.runFor(1s);
    EXPECT_FALSE(root->presentedViewController());
}

} // namespace
