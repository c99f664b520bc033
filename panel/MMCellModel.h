#pragma once
// One row of the panel's lists (the main menu, the extras page): what kind of row it
// is, the label, the number that picks the row's action, and what it shows.

#include "platform/graphics/UIColor.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <string>

enum MMCellType : std::int32_t {
    MMCellTypeSwitch = 0,
    MMCellTypeArrow = 1,
    MMCellTypeButton = 2,
};

class MMCellModel : public NSObject {
    NV_OBJC_CLASS(MMCellModel, NSObject)
public:
    static std::shared_ptr<MMCellModel> create(std::int32_t type, std::string name, std::int64_t tag);

    std::int32_t type = MMCellTypeSwitch;
    std::int64_t tag = 0;
    std::string name;
    bool isSwitchOn = false;
    UIColor textColor = UIColor::systemBlueColor();
};
