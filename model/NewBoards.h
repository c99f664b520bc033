#pragma once
// New boards and items with the fields the board editor gives them: a board named as
// asked, with a fresh uuid, full opacity and the editor's light transparent
// background; an item of a kind with a fresh uuid, a frame, full opacity, the kind's
// background colour, no corner or border, aspect fill, and the editor's label text,
// font size, colour and alignment. Image, video and sound fields stay absent. The
// demonstration, the tests and the benchmarks build their boards from these.

#include "model/UIBoardModel.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nivora {

// An item of the kind (kUIBoardItemKindText, ...Image, ...Video) at x, y, w, h points.
std::shared_ptr<UIBoardItemModel> newItem(std::string_view kind, double x, double y, double w, double h);

// A board of the items, in order.
std::shared_ptr<UIBoardModel> newBoard(std::string name, std::vector<std::shared_ptr<UIBoardItemModel>> items = {});

} // namespace nivora
