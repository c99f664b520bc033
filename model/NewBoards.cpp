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
    return "246,219,148,1.0";
}

} // namespace

// Literals are emplaced: assigning a short literal to an optional text makes GCC 12
// at -O3 report a false overlapping-copy (-Wrestrict) warning.
std::shared_ptr<UIBoardItemModel> newItem(std::string_view kind, double x, double y, double w, double h)
{
    auto item = std::make_shared<UIBoardItemModel>();
    item->name = std::string(kind);
    item->uuid = UIToolManager::getUUID();
    item->x = nv::text::fromNumber(x);
    item->y = nv::text::fromNumber(y);
    item->w = nv::text::fromNumber(w);
    item->h = nv::text::fromNumber(h);
    item->alpha.emplace("1");
    item->backgroundColorStr = backgroundOfKind(kind);
    item->cornerRadius.emplace("0");
    item->borderWidth.emplace("0");
    item->borderColorStr.emplace("0,0,0,1");
    item->contentMode.emplace("2");
    item->text.emplace("点击元素，可在右侧设置相关参数");
    item->fontSize.emplace("14");
    item->textColorStr.emplace("53,53,53,1.0");
    item->textAlignment.emplace("1");
    item->adjustsFontSizeToFitWidth.emplace("0");
    return item;
}

std::shared_ptr<UIBoardModel> newBoard(std::string name, std::vector<std::shared_ptr<UIBoardItemModel>> items)
{
    auto board = std::make_shared<UIBoardModel>();
    board->name = std::move(name);
    board->uuid = UIToolManager::getUUID();
    board->alpha.emplace("1.0");
    board->backgroundColorStr.emplace("242,242,242,0.0");
    board->items = std::move(items);
    return board;
}

} // namespace nivora
