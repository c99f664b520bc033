#pragma once
// What a process shows, as a person or a test reads it: the view tree of its visible
// windows, the texts on screen, and where a text is shown.

#include "platform/device/control/WindowLayers.h"
#include "platform/graphics/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIView;

namespace nv::device::control {

// The text a view shows: a label's text, a button's current title, a text field's
// typed text (not its placeholder; nothing for a secure field).
std::optional<std::string> shownText(const UIView& view);

// One view a line, indented two spaces a level, windows from the top:
//   UILabel frame={{0, 402}, {390, 40}} alpha=1 hidden=NO text="设置" restorationIdentifier=... accessibilityIdentifier=...
std::string describeViews(WindowLayer layer);

struct ShownText {
    CGRect screenFrame;
    std::string text;
};
// The texts of the views a person can see (not hidden, alpha at least 0.01, all the
// way up), depth first within each window, windows from the top.
std::vector<ShownText> visibleTexts(WindowLayer layer);

} // namespace nv::device::control
