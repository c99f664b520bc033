/*
 * Ties the shared property panel to a board record. The base class asks for rows, values and
 * writers through the overrides here, and each of them looks the field up by name in the board. A
 * tapped row goes by its field name to the base class's action, together with a writer bound to
 * that board.
 */
#include "panel/properties/UIBoardSettingView.h"

#include "panel/properties/CanvasRedraw.h"
#include "panel/properties/RecordFields.h"

void UIBoardSettingView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::setBoardModel, [](objc::Object* self, SEL, std::shared_ptr<UIBoardModel> board) {
        static_cast<UIBoardSettingView*>(self)->setBoardModel(std::move(board));
    });
}

void UIBoardSettingView::setBoardModel(std::shared_ptr<UIBoardModel> board)
{
    m_boardModel = std::move(board);
    reloadList();
}

std::span<const nivora::panel::PropertyRow> UIBoardSettingView::rows() const
{
    return nivora::panel::boardRows();
}

std::optional<std::string> UIBoardSettingView::fieldValue(std::string_view field) const
{
    const auto* value = m_boardModel ? nivora::panel::recordField(*m_boardModel, field) : nullptr;
    return value ? *value : std::nullopt;
}

UIBoardPropertyView::FieldWriter UIBoardSettingView::writerFor(std::string_view field)
{
    return writerFor(field, m_boardModel);
}

UIBoardPropertyView::FieldWriter UIBoardSettingView::writerFor(std::string_view field,
                                                               const std::shared_ptr<UIBoardModel>& board) const
{
    // Without a board, or for a name the record lacks, there is no writer; this check is what lets
    // the closure below dereference the looked-up field.
    if (!board || !nivora::panel::recordField(*board, field))
        return nullptr;
    // The closure owns the board and a copy of the name, since the answer may come after the panel
    // has moved to another board and after the viewed name is gone.
    return [board, key = std::string(field)](std::string value) {
        *nivora::panel::recordField(*board, key) = std::move(value);
        nivora::panel::redrawBoard();
    };
}

void UIBoardSettingView::rowSelected(size_t index)
{
    showAlertTFWithIdentifier(rows()[index].field, m_boardModel);
}

void UIBoardSettingView::showAlertTFWithIdentifier(std::string_view identifier, const std::shared_ptr<UIBoardModel>& model)
{
    for (const auto& row : rows())
        if (row.field == identifier)
            return performRow(row, writerFor(identifier, model));
}
