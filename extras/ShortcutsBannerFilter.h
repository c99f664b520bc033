#pragma once
// The banner filter: with its switch on, a banner of the Shortcuts app is hidden and
// dismissed at once (sticky or not); every other banner is shown, since the shell
// reuses one banner view. Every banner is presented non-modally.

#include "platform/objc/Object.h"

#include <functional>
#include <memory>

class UIViewController;

namespace nivora::extras {

void presentNotificationViewController(objc::Object* self, SEL cmd, std::shared_ptr<UIViewController> controller,
                                       bool modal, id request, std::function<void()> completion);

} // namespace nivora::extras
