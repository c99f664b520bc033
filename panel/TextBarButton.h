#pragma once
// The panel's bar buttons: a word in the system blue on a 60 x 40 point custom button,
// wrapped as a bar button item, that sends the action to the target when tapped.

#include "platform/ui/containers/UIBarButtonItem.h"

#include <memory>

namespace nivora::panel {

std::shared_ptr<UIBarButtonItem> textBarButton(const char* title, const id& target, SEL action);

} // namespace nivora::panel
