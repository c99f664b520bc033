#pragma once
// Picking a picture from the device's photo library. The picker is a navigation
// controller whose page is a grid of the library's pictures on the device (newest
// last, as the library orders them; videos and pictures only in the cloud are left
// out), four square thumbnails a line under the title "照片" with a "取消" button.
//
// A tap on a thumbnail gives the delegate the picture as it is in the library
// ("imagePickerController:didFinishPickingMediaWithInfo:", the original image under
// UIImagePickerControllerOriginalImage); the delegate dismisses the picker. Cancel
// tells the delegate ("imagePickerControllerDidCancel:"), or, when it does not
// answer that, the picker dismisses itself; nothing else changes either way.
// Only the photo-library source exists on this device.

#include "platform/graphics/UIImage.h"
#include "platform/objc/TypedSelector.h"
#include "platform/ui/containers/UINavigationController.h"

#include <map>
#include <memory>
#include <string>

class UIImagePickerController;

enum class UIImagePickerControllerSourceType : long { PhotoLibrary = 0, Camera = 1, SavedPhotosAlbum = 2 };

using UIImagePickerInfo = std::map<std::string, std::shared_ptr<const UIImage>>;
inline const std::string UIImagePickerControllerOriginalImage = "UIImagePickerControllerOriginalImage";

namespace sel {
inline constinit objc::TypedSelector<void(UIImagePickerController*, UIImagePickerInfo)>
    imagePickerController_didFinishPickingMediaWithInfo{"imagePickerController:didFinishPickingMediaWithInfo:"};
inline constinit objc::TypedSelector<void(UIImagePickerController*)> imagePickerControllerDidCancel{
    "imagePickerControllerDidCancel:"};
} // namespace sel

class UIImagePickerController : public UINavigationController {
    NV_OBJC_CLASS(UIImagePickerController, UINavigationController)
public:
    // A picker showing the library as it is now.
    static std::shared_ptr<UIImagePickerController> create();
    static bool isSourceTypeAvailable(UIImagePickerControllerSourceType source)
    {
        return source != UIImagePickerControllerSourceType::Camera;
    }

    UIImagePickerController() = default;

    UIImagePickerControllerSourceType sourceType() const { return m_sourceType; }
    void setSourceType(UIImagePickerControllerSourceType source) { m_sourceType = source; }
    std::shared_ptr<objc::Object> pickerDelegate() const { return m_delegate.lock(); }
    void setPickerDelegate(const std::shared_ptr<objc::Object>& delegate) { m_delegate = delegate; }

    // What a tap on a thumbnail and on the cancel button do.
    void pick(const std::shared_ptr<const UIImage>& original);
    void cancel();

private:
    UIImagePickerControllerSourceType m_sourceType = UIImagePickerControllerSourceType::PhotoLibrary;
    std::weak_ptr<objc::Object> m_delegate;
};
