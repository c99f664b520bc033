/*
 * Connects the shared property list to an item record: fields are read and written by key, and
 * each write also redraws the item on the canvas. A tap becomes a row lookup, then a prompt, a
 * colour chooser or a media picker, and the result comes back through a writer made before that
 * screen opened. The image panel keeps its writer in a member while the photo picker is up,
 * whereas the video panel hands its writer to the picker's callback.
 */
#include "panel/properties/UIBoardItemSettingViews.h"

#include "panel/SelectVideoVC.h"
#include "panel/properties/CanvasRedraw.h"
#include "panel/properties/RecordFields.h"
#include "platform/foundation/Base64.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/pickers/UIImagePickerController.h"

// ---- What the three item panels share

void UIBoardItemSettingView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::setItemModel, [](objc::Object* self, SEL, std::shared_ptr<UIBoardItemModel> item) {
        static_cast<UIBoardItemSettingView*>(self)->setItemModel(std::move(item));
    });
}

// The item is stored before the reload, because the reload makes the table ask for rows and
// values, and both are read from m_itemModel.
void UIBoardItemSettingView::setItemModel(std::shared_ptr<UIBoardItemModel> item)
{
    m_itemModel = std::move(item);
    reloadList();
}

// A row outside the shown rows does nothing, which covers any tap while no item is set, since the
// list is then empty.
void UIBoardItemSettingView::showAlertTFWithIdentifier(long row)
{
    const auto shown = shownRows();
    if (row >= 0 && static_cast<size_t>(row) < shown.size())
        performRow(shown[static_cast<size_t>(row)], writerFor(shown[static_cast<size_t>(row)].field));
}

// Gives nullopt in three cases alike: no item, a key the item lacks, and a field that is not set.
std::optional<std::string> UIBoardItemSettingView::fieldValue(std::string_view field) const
{
    const auto* value = m_itemModel ? nivora::panel::recordField(*m_itemModel, field) : nullptr;
    return value ? *value : std::nullopt;
}

// Returns an empty writer when there is no item or no such field, and callers test for that before
// they open anything.
UIBoardPropertyView::FieldWriter UIBoardItemSettingView::writerFor(std::string_view field)
{
    if (!m_itemModel || !nivora::panel::recordField(*m_itemModel, field))
        return nullptr;
    // The closure shares ownership of the item, so an answer that arrives after setItemModel has
    // switched the panel still goes to the item it was asked for. The key is copied because the
    // string_view need not outlive this call. The lookup inside cannot give null: the same key was
    // found just above, and the field list belongs to the record type.
    return [item = m_itemModel, key = std::string(field)](std::string value) {
        *nivora::panel::recordField(*item, key) = std::move(value);
        nivora::panel::redrawItem(item);
    };
}

// ---- Text

std::span<const nivora::panel::PropertyRow> UILabelSettngView::rows() const
{
    return nivora::panel::textItemRows();
}

// ---- Image

namespace {

UIImageViewSettingView* asImagePanel(objc::Object* self)
{
    return static_cast<UIImageViewSettingView*>(self);
}

} // namespace

void UIImageViewSettingView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::imagePickerController_didFinishPickingMediaWithInfo,
                   [](objc::Object* self, SEL, UIImagePickerController* picker, UIImagePickerInfo info) {
                       auto* panel = asImagePanel(self);
                       // Taking the writer out of the member makes it good for one pick and drops
                       // the panel's hold on the item.
                       const FieldWriter writer = std::exchange(panel->m_pickedImageWriter, nullptr);
                       std::optional<std::string> base64;
                       const auto original = info.find(UIImagePickerControllerOriginalImage);
                       if (original != info.end() && original->second) {
                           // The encoded text stays unset when the picker delivers no original
                           // image or the JPEG conversion fails.
                           if (auto jpeg = UIImageJPEGRepresentation(*original->second, kJPEGQuality))
                               base64 = nv::base64::encode(*jpeg, nv::base64::LineBreaks::Every64Characters);
                       }
                       // The picker is closed whether or not encoding worked.
                       if (picker)
                           picker->dismissViewControllerAnimated(true);
                       // A picture that cannot be encoded leaves the item as it was.
                       if (base64)
                           panel->store(writer, std::move(*base64));
                   });
    cls->addMethod(sel::imagePickerControllerDidCancel, [](objc::Object* self, SEL, UIImagePickerController* picker) {
        // Cancelling drops the writer, and with it the reference to the item it captured.
        asImagePanel(self)->m_pickedImageWriter = nullptr;
        if (picker)
            picker->dismissViewControllerAnimated(true);
    });
}

std::span<const nivora::panel::PropertyRow> UIImageViewSettingView::rows() const
{
    return nivora::panel::imageItemRows();
}

// Opens nothing unless the panel has a controller to present from and an item to write to.
void UIImageViewSettingView::enterSelectImageVC()
{
    auto controller = currentVC();
    FieldWriter writer = writerFor("imageBase64Str");
    if (!controller || !writer)
        return;
    // The writer waits in a member because the picker reports through delegate methods, which have
    // no closure to carry it.
    m_pickedImageWriter = std::move(writer);
    auto picker = UIImagePickerController::create();
    picker->setSourceType(UIImagePickerControllerSourceType::PhotoLibrary);
    picker->setPickerDelegate(shared_from_this());
    controller->presentViewController(picker, true);
}

// ---- Video

std::span<const nivora::panel::PropertyRow> UIVideoViewSettingView::rows() const
{
    return nivora::panel::videoItemRows();
}

// Besides an item and a controller this needs a navigation controller, since the video picker is
// pushed rather than presented.
void UIVideoViewSettingView::enterSelectVideoVC()
{
    auto controller = currentVC();
    FieldWriter writer = writerFor("videoUrl");
    if (!controller || !writer || !controller->navigationController())
        return;
    auto picker = UIViewController::create<SelectVideoVC>();
    // The callback holds the panel weakly, so a choice made after the panel is gone is dropped and
    // nothing is written.
    std::weak_ptr<objc::Object> weakSelf = shared_from_this();
    picker->selectedVideoBlock = [weakSelf, writer](const std::string& videoUrl) {
        if (auto self = weakSelf.lock())
            static_cast<UIVideoViewSettingView*>(self.get())->store(writer, videoUrl);
    };
    objc::send(controller->navigationController(), sel::pushViewController_animated,
               std::static_pointer_cast<UIViewController>(picker), true);
}
