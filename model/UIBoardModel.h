#pragma once
// A board: a full-screen scene of items drawn in list order (later items above
// earlier ones). Boards and items are shared objects (std::shared_ptr), as the editor
// keeps referring to the item it is changing. A fresh board has every field absent and
// no items: that is also the "empty board" that clears a slot. A board counts as valid
// when its `uuid` is longer than 10 UTF-16 units.

#include "model/UIBoardItemModel.h"

#include <memory>
#include <vector>

class UIBoardModel {
public:
    std::optional<std::string> name; // for a per-contact call board: the contact key
    std::optional<std::string> uuid;
    std::optional<std::string> alpha;
    std::optional<std::string> borderWidth;
    std::optional<std::string> borderColorStr;
    std::optional<std::string> backgroundColorStr;
    std::vector<std::shared_ptr<UIBoardItemModel>> items;

    using Field = std::optional<std::string> UIBoardModel::*;
    // The stored text fields in declaration order with their dictionary keys; the
    // items go under "items".
    static constexpr std::array<std::pair<std::string_view, Field>, 6> kStoredFields = {{
        {"name", &UIBoardModel::name},
        {"uuid", &UIBoardModel::uuid},
        {"alpha", &UIBoardModel::alpha},
        {"borderWidth", &UIBoardModel::borderWidth},
        {"borderColorStr", &UIBoardModel::borderColorStr},
        {"backgroundColorStr", &UIBoardModel::backgroundColorStr},
    }};

    // True when the uuid is longer than 10 UTF-16 units: the rule by which every
    // reader tells a board from the empty board.
    bool isValid() const;
};
