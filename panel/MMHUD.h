#pragma once
// The toast: a short red message in a white box over a lightly dimmed view. While it
// shows, the view takes no touches; dismissTip fades every toast of the view out and
// gives the view its touches back.

#include <string>

class UIView;

namespace MMHUD {

// The restoration identifier by which a view's toasts are found again.
inline constexpr const char* kIdentifier = "MMHUD";
inline constexpr double kFadeDuration = 0.25;

// Shows the toast until dismissTip.
void showMessage(UIView& view, const std::string& message);
// Shows the toast and dismisses it after that many seconds, on the main queue.
void showMessage_afterhide(UIView& view, const std::string& message, double seconds);
void dismissTip(UIView& view);

} // namespace MMHUD
