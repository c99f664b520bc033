/*
 * Turns bus calls into finger input for the main run loop. A touch-down takes a layer and a point
 * and answers with a touch id, and moves, the touch-up and the question whether the touch reaches
 * a view pass that id back in. A message whose arguments do not read returns sd-bus's negative
 * error code before any input is delivered.
 */
#include "platform/device/control/ControlHandlers.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/ui/TouchDelivery.h"
#include "platform/ui/UIWindow.h"

#include <cstdint>

namespace nv::device::control::handlers {

int touchDown(sd_bus_message* message, void*, sd_bus_error* error)
{
    auto layer = readLayer(message, error);
    if (!layer)
        return -EINVAL;
    double x = 0;
    double y = 0;
    if (int r = sd_bus_message_read(message, "dd", &x, &y); r < 0)
        return r;
    // Laid out first, so the point is tested against current frames and not ones still awaiting
    // layout.
    UIWindow::layoutAllWindows();
    auto touch = nv::ui::touchDown(CGPointMake(x, y), [&](const UIWindow& window) { return inLayer(window, *layer); });
    // A touch that could not start is still a normal reply, (false, 0), so callers check the flag
    // before using the id. The cast matters: "x" pulls 64 bits from the variable arguments.
    return sd_bus_reply_method_return(message, "bx", touch.ok() ? 1 : 0,
                                      static_cast<std::int64_t>(touch.ok() ? *touch : 0));
}

template <void (*Deliver)(nv::ui::TouchId, CGPoint)>
int touchFollowing(sd_bus_message* message)
{
    std::int64_t touch = 0;
    double x = 0;
    double y = 0;
    if (int r = sd_bus_message_read(message, "xdd", &touch, &x, &y); r < 0)
        return r;
    Deliver(touch, CGPointMake(x, y));
    return sd_bus_reply_method_return(message, "");
}

int touchMove(sd_bus_message* message, void*, sd_bus_error*)
{
    return touchFollowing<nv::ui::touchMove>(message);
}

int touchUp(sd_bus_message* message, void*, sd_bus_error*)
{
    return touchFollowing<nv::ui::touchUp>(message);
}

int touchReachesNoView(sd_bus_message* message, void*, sd_bus_error*)
{
    std::int64_t touch = 0;
    if (int r = sd_bus_message_read(message, "x", &touch); r < 0)
        return r;
    return sd_bus_reply_method_return(message, "b", nv::ui::touchReachesNoView(touch) ? 1 : 0);
}

} // namespace nv::device::control::handlers
