/*
 * Assembles the picker around a photo grid page and routes both outcomes, a pick and a cancel,
 * back through the picker to its delegate. When the delegate answers the matching method, closing
 * the picker is left to it; otherwise the picker dismisses itself.
 */
#include "platform/ui/pickers/UIImagePickerController.h"

#include "platform/ui/UIButton.h"
#include "platform/ui/containers/UIBarButtonItem.h"
#include "platform/ui/containers/UINavigationItem.h"
#include "platform/ui/pickers/PhotoGridPage.h"

namespace {

// A null object counts as not answering, so a missing delegate and one without the method take the
// same path.
template <typename Signature>
bool answers(const std::shared_ptr<objc::Object>& object, const objc::TypedSelector<Signature>& selector)
{
    return object && objc::respondsToSelector(object.get(), selector.sel());
}

} // namespace

std::shared_ptr<UIImagePickerController> UIImagePickerController::create()
{
    auto picker = objc::make<UIImagePickerController>();
    std::weak_ptr<UIImagePickerController> weakPicker = picker;
    auto page = objc::make<PhotoGridPage>();
    // The picker keeps the page on its stack and the page keeps this callback, so a strong capture
    // would keep all of them alive forever. The cancel action below captures weakly for the same
    // reason.
    page->onPick = [weakPicker](const std::shared_ptr<const UIImage>& original) {
        if (auto picker = weakPicker.lock())
            picker->pick(original);
    };
    auto cancel = UIButton::buttonWithType(UIButtonType::System);
    cancel->setFrame(CGRectMake(0, 0, 60, 40));
    cancel->setTitle(std::string("取消"), UIControlStateNormal);
    cancel->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    cancel->addAction(
        [weakPicker](UIControl&) {
            if (auto picker = weakPicker.lock())
                picker->cancel();
        },
        UIControlEventTouchUpInside);
    page->navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithCustomView(cancel));
    // Pushed without animation, as the page is the first on the stack.
    picker->pushViewController(page, false);
    return picker;
}

void UIImagePickerController::pick(const std::shared_ptr<const UIImage>& original)
{
    auto delegate = pickerDelegate();
    if (!answers(delegate, sel::imagePickerController_didFinishPickingMediaWithInfo)) {
        dismissViewControllerAnimated(true);
        return;
    }
    // The info holds a single entry, the full-size original.
    objc::send(delegate, sel::imagePickerController_didFinishPickingMediaWithInfo, this,
               UIImagePickerInfo{{UIImagePickerControllerOriginalImage, original}});
}

void UIImagePickerController::cancel()
{
    auto delegate = pickerDelegate();
    if (answers(delegate, sel::imagePickerControllerDidCancel))
        objc::send(delegate, sel::imagePickerControllerDidCancel, this);
    else
        dismissViewControllerAnimated(true);
}
