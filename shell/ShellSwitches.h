#pragma once
// The settings every event handler consults afresh, and the scene manager's attach
// as the handlers use it.

#include <memory>
#include <string>

class UIView;

namespace nivora::shell {

// The master switch: scenes are attached only while it is on.
bool masterSwitchOn();
// A call is in progress: handlers pause every background instead of showing one.
bool callFlagOn();

// Builds the slot's scene into the host view. An event can come before the slot's
// host view was recorded; the attach is then skipped and nothing else.
void attachScene(const std::shared_ptr<UIView>& hostView, const std::string& identifier);

} // namespace nivora::shell
