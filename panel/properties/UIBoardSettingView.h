#pragma once
// The board's own property panel: opacity, background colour, border width and border
// colour of the board being edited.

#include "model/UIBoardModel.h"
#include "panel/editor/PropertyPanelSelectors.h"
#include "panel/properties/UIBoardPropertyView.h"

class UIBoardSettingView : public UIBoardPropertyView {
    NV_OBJC_CLASS(UIBoardSettingView, UIBoardPropertyView)
public:
    static void registerMethods(objc::Class* cls);
    static constexpr const char* kReuseIdentifier = "BoardSettingCell_identifier";

    const std::shared_ptr<UIBoardModel>& boardModel() const { return m_boardModel; }
    // Shows the board's fields (none for null).
    void setBoardModel(std::shared_ptr<UIBoardModel> board);
    // What a tap on the row of a field does for the board.
    void showAlertTFWithIdentifier(std::string_view identifier, const std::shared_ptr<UIBoardModel>& model);

protected:
    std::span<const nivora::panel::PropertyRow> rows() const override;
    const char* reuseIdentifier() const override { return kReuseIdentifier; }
    bool hasRecord() const override { return m_boardModel != nullptr; }
    std::optional<std::string> fieldValue(std::string_view field) const override;
    FieldWriter writerFor(std::string_view field) override;
    void rowSelected(size_t index) override;

private:
    FieldWriter writerFor(std::string_view field, const std::shared_ptr<UIBoardModel>& board) const;
    std::shared_ptr<UIBoardModel> m_boardModel;
};
