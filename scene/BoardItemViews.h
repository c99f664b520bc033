#pragma once
// The views a board is drawn with, shared by every scene builder: the styling of a
// board's root view, and one view per item (a label, an image view, or a plain view
// holding a player layer) placed by the item's portrait geometry, scaled on a
// landscape host.

#include <memory>

class AVPlayer;
class UIBoardItemModel;
class UIBoardModel;
class UIView;

namespace nivora {

// The board's alpha, background colour and layer border on its root view.
void styleBoardView(UIView& boardView, const UIBoardModel& board);

// The view of one item on a host W wide and H high; nullptr for an item of no known
// kind. A video item with a usable URL also gets a paused player, handed back in
// `player` (left empty otherwise).
std::shared_ptr<UIView> makeItemView(const UIBoardItemModel& item, double W, double H,
                                     std::shared_ptr<AVPlayer>& player);

// The view of one item drawn `scale` times its stored size (the editor's canvas draws
// a board small): the item's frame, corner radius and font size are multiplied by
// it; the border width is not.
std::shared_ptr<UIView> makeScaledItemView(const UIBoardItemModel& item, double scaleX, double scaleY,
                                           std::shared_ptr<AVPlayer>& player);

} // namespace nivora
