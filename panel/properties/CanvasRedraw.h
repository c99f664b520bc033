#pragma once
// How a property panel asks the editor's canvas to draw a change: the whole board
// after a board field changed, or one item after one of its fields changed.

#include "model/UIBoardModel.h"

#include <memory>

namespace nivora::panel {

void redrawBoard();
void redrawItem(const std::shared_ptr<UIBoardItemModel>& item);

} // namespace nivora::panel
