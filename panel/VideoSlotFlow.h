#pragma once
// The one-step video flow of a screen slot: the video picker, then the sound
// question, and for the call screen the direction question; the answers make the
// board (OneStepManager). The questions are asked from the controller that started
// the flow, held weakly: the menu that started it is rebuilt meanwhile.

#include <memory>

class UIViewController;

namespace nivora::panel {

void startVideoSlotFlow(const std::shared_ptr<UIViewController>& from, long slot);

} // namespace nivora::panel
