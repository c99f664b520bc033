#pragma once
// One property list with every value type, Chinese text, markup, nested arrays and a
// key order that is not sorted. plist_interop.py builds the same one on its side.

#include "platform/foundation/PropertyList.h"

#include <cstdint>

namespace nv::plist {

inline Value samplePropertyList()
{
    Dictionary item{{"name", "视频"}, {"x", "0"}, {"videoUrl", "file:///var/mobile/a b.mp4"}};
    return Dictionary{
        {"zeta", "last key first"},
        {"empty", ""},
        {"markup", "<a href=\"x\">&amp;</a> 'quoted'"},
        {"negative", -42},
        {"big", std::int64_t(1) << 62},
        {"real", 0.5},
        {"yes", true},
        {"no", false},
        {"data", Data{{0, 1, 2, 0xfe, 0xff}}},
        {"date", Date{86400 * 365.0}},
        {"items", Array{item, item, Dictionary{}}},
        {"nothing", Array{}},
    };
}

} // namespace nv::plist
