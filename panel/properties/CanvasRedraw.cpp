#include "panel/properties/CanvasRedraw.h"

namespace nivora::panel {

void redrawBoard() {}

void redrawItem(const std::shared_ptr<UIBoardItemModel>&) {}

} // namespace nivora::panel
