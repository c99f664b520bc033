#pragma once
// The one-step video flow of a screen slot: the video picker, then the sound
// question, and for the call screen the direction question; the answers make the
// board (OneStepManager). The questions are asked from the controller that started
// the flow, held weakly: the menu that started it is rebuilt meanwhile.

#include <functional>
#include <memory>
#include <string>

class UIViewController;

namespace nivora::panel {

void startVideoSlotFlow(const std::shared_ptr<UIViewController>& from, long slot);

// Asks "是否开启声音" from the controller (nothing when it is gone) and hands the
// answer on as a volume: "1" for "开启", "0" for "关闭".
void askVideoSound(const std::weak_ptr<UIViewController>& from, std::function<void(const std::string& volume)> answer);

} // namespace nivora::panel
