/*
 * Forwards both redraw requests to the shared BoardManager, so a panel needs no reference to the
 * canvas.
 */
#include "panel/properties/CanvasRedraw.h"

#include "panel/editor/BoardManager.h"

namespace nivora::panel {

void redrawBoard()
{
    BoardManager::shared()->reloadBoardModel();
}

void redrawItem(const std::shared_ptr<UIBoardItemModel>& item)
{
    BoardManager::shared()->reloadBoardItemModel(item);
}

} // namespace nivora::panel
