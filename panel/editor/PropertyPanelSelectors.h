#pragma once
// The messages the board editor sends to its property panels, which it finds by class
// name: the board panel takes the board, the item panels the selected item.

#include "model/UIBoardModel.h"
#include "platform/objc/TypedSelector.h"

#include <memory>

namespace sel {
inline constinit objc::TypedSelector<void(std::shared_ptr<UIBoardModel>)> setBoardModel{"setBoardModel:"};
inline constinit objc::TypedSelector<void(std::shared_ptr<UIBoardItemModel>)> setItemModel{"setItemModel:"};
} // namespace sel
