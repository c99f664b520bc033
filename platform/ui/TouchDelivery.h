#pragma once
// The touch screen: turns finger events at screen points into touches delivered to
// windows. A touch goes to the topmost visible window with a view under the point;
// the deepest such view (hit testing) owns it. The gesture recognizers of that view
// and its ancestors see the touch first, deepest first; the first to recognize wins
// and the others fail, and unless it lets them, the view gets the touch cancelled.
// Otherwise the view (a control, or its responder chain) gets it.

#include "platform/foundation/Result.h"
#include "platform/graphics/Geometry.h"

#include <functional>

class UIWindow;

namespace nv::ui {

using TouchId = long;

// A finger goes down at a screen point; an error when no window takes it.
Result<TouchId> touchDown(CGPoint screenPoint);
// The same among the windows that `takesPart` accepts (the device offers a touch to
// one layer of a process's windows at a time).
Result<TouchId> touchDown(CGPoint screenPoint, const std::function<bool(const UIWindow&)>& takesPart);
void touchMove(TouchId touch, CGPoint screenPoint);
void touchUp(TouchId touch, CGPoint screenPoint);
// The system takes the touch away (the view and recognizers get it cancelled).
void touchCancel(TouchId touch);
// Whether no view takes the touch that is down: it found nothing under the finger
// but its window's background, and no recognizer watches it (the content ignores
// touches, as while a transition runs). False for a touch that is not down.
bool touchReachesNoView(TouchId touch);

} // namespace nv::ui
