#pragma once
// One message of the barrage overlay.

#include "platform/objc/NSObject.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class MMBarrageModel : public NSObject {
    NV_OBJC_CLASS(MMBarrageModel, NSObject)
public:
    using Date = std::chrono::system_clock::time_point;

    std::string ID;      // a new upper-case UUID, given by addBarrage
    std::string message; // the text shown
    std::optional<Date> relativeDate;   // carried, not used by the overlay
    std::optional<Date> absolutelyDate; // carried, not used by the overlay
    std::int64_t track = 0;             // the track it entered on
};
