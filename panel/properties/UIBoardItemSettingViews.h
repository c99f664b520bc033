#pragma once
// The item property panels: one per item kind, alike but for their rows. The text
// panel edits a label's frame, looks and text; the image panel its picture, taken from
// the photo library and kept as JPEG in Base64; the video panel its video, chosen in
// the panel's video picker.

#include "model/UIBoardItemModel.h"
#include "panel/editor/PropertyPanelSelectors.h"
#include "panel/properties/UIBoardPropertyView.h"

class UIBoardItemSettingView : public UIBoardPropertyView {
    NV_OBJC_CLASS(UIBoardItemSettingView, UIBoardPropertyView)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "BoardSettingCell_Label_identifier";

    const std::shared_ptr<UIBoardItemModel>& itemModel() const { return m_itemModel; }
    // Shows the item's fields (none for null).
    void setItemModel(std::shared_ptr<UIBoardItemModel> item);
    // What a tap on a row does.
    void showAlertTFWithIdentifier(long row);

protected:
    const char* reuseIdentifier() const override { return kReuseIdentifier; }
    bool hasRecord() const override { return m_itemModel != nullptr; }
    std::optional<std::string> fieldValue(std::string_view field) const override;
    FieldWriter writerFor(std::string_view field) override;
    void rowSelected(size_t index) override { showAlertTFWithIdentifier(static_cast<long>(index)); }

private:
    std::shared_ptr<UIBoardItemModel> m_itemModel;
};

class UILabelSettngView : public UIBoardItemSettingView {
    NV_OBJC_CLASS(UILabelSettngView, UIBoardItemSettingView)
protected:
    std::span<const nivora::panel::PropertyRow> rows() const override;
};

class UIImageViewSettingView : public UIBoardItemSettingView {
    NV_OBJC_CLASS(UIImageViewSettingView, UIBoardItemSettingView)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr double kJPEGQuality = 0.5;

    // Presents the photo library's picker; a picked photo becomes the item's picture.
    void enterSelectImageVC() override;

protected:
    std::span<const nivora::panel::PropertyRow> rows() const override;

private:
    FieldWriter m_pickedImageWriter;
};

class UIVideoViewSettingView : public UIBoardItemSettingView {
    NV_OBJC_CLASS(UIVideoViewSettingView, UIBoardItemSettingView)
public:
    // Pushes the video picker; the chosen video's URL becomes the item's video.
    void enterSelectVideoVC() override;

protected:
    std::span<const nivora::panel::PropertyRow> rows() const override;
};
