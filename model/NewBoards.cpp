/*
 * Builds boards and items filled with default field texts. Callers make items with newItem from a
 * kind and a frame, then pass them to newBoard, which wraps them under a name; storing the result
 * is left to the caller.
 */
#include "model/NewBoards.h"

#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"

namespace nivora {
namespace {

// Each kind has a background of its own, so items tell apart on the canvas.
std::string backgroundOfKind(std::string_view kind)
{
    if (kind == kUIBoardItemKindImage)
        return "38,168,234,1.0";
    if (kind == kUIBoardItemKindVideo)
        return "244,162,182,1.0";
    // Every kind other than image and video ends up here, an unknown one included.
    return "246,219,148,1.0";
}

} // namespace

std::shared_ptr<UIBoardItemModel> newItem(std::string_view kind, double x, double y, double w, double h)
{
    auto item = std::make_shared<UIBoardItemModel>();
    // An item's name holds its kind, unlike a board's name, which is a free title.
    item->name = std::string(kind);
    item->uuid = UIToolManager::getUUID();
    item->x = nv::text::fromNumber(x);
    item->y = nv::text::fromNumber(y);
    item->w = nv::text::fromNumber(w);
    item->h = nv::text::fromNumber(h);
    item->alpha = "1";
    item->backgroundColorStr = backgroundOfKind(kind);
    item->cornerRadius = "0";
    item->borderWidth = "0";
    item->borderColorStr = "0,0,0,1";
    item->contentMode = "2";
    item->text = "点击元素，可在右侧设置相关参数";
    item->fontSize = "14";
    item->textColorStr = "53,53,53,1.0";
    item->textAlignment = "1";
    item->adjustsFontSizeToFitWidth = "0";
    return item;
}

std::shared_ptr<UIBoardModel> newBoard(std::string name, std::vector<std::shared_ptr<UIBoardItemModel>> items)
{
    auto board = std::make_shared<UIBoardModel>();
    board->name = std::move(name);
    board->uuid = UIToolManager::getUUID();
    board->alpha = "1.0";
    board->backgroundColorStr = "242,242,242,0.0";
    // The board shares its items: a pointer kept by the caller still refers to the same item, so a
    // later change through it shows in the board.
    board->items = std::move(items);
    return board;
}

} // namespace nivora
