#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/text/Keyboard.h"

namespace nv::device::control::handlers {

int typeText(sd_bus_message* message, void*, sd_bus_error* error)
{
    const char* text = nullptr;
    if (int r = sd_bus_message_read(message, "s", &text); r < 0)
        return r;
    if (auto typed = nv::ui::keyboard::typeText(text); !typed)
        return sd_bus_error_setf(error, kControlError, "%s", typed.error().message.c_str());
    // What the text changed shows at once, as a key press is drawn before the next.
    UIWindow::layoutAllWindows();
    return sd_bus_reply_method_return(message, "");
}

} // namespace nv::device::control::handlers
