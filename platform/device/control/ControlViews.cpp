/*
 * Answers questions about what a layer of windows holds: its view tree as one string, or its texts
 * with their screen rectangles as an array of structs. Both lay the windows out before looking, so
 * the frames reported are settled ones.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ViewInspection.h"
#include "platform/ui/UIWindow.h"

namespace nv::device::control::handlers {

int views(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto layer = readLayer(message, error);
    if (!layer)
        return -EINVAL;
    UIWindow::layoutAllWindows();
    return sd_bus_reply_method_return(message, "s", describeViews(*layer).c_str());
}

int texts(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto layer = readLayer(message, error);
    if (!layer)
        return -EINVAL;
    UIWindow::layoutAllWindows();
    sd_bus_message* reply = nullptr;
    int r = sd_bus_message_new_method_return(message, &reply);
    // From here r carries the first failure: later steps are skipped once it is negative, and the
    // single exit below still releases the reply.
    if (r >= 0)
        r = sd_bus_message_open_container(reply, 'a', "(dddds)");
    for (const auto& shown : visibleTexts(*layer)) {
        if (r >= 0)
            r = sd_bus_message_append(reply, "(dddds)", shown.screenFrame.origin.x, shown.screenFrame.origin.y,
                                      shown.screenFrame.size.width, shown.screenFrame.size.height, shown.text.c_str());
    }
    if (r >= 0)
        r = sd_bus_message_close_container(reply);
    // With a null bus, sd-bus sends on the bus the message belongs to.
    if (r >= 0)
        r = sd_bus_send(nullptr, reply, nullptr);
    sd_bus_message_unref(reply);
    return r;
}

} // namespace nv::device::control::handlers
