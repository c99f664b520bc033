/*
 * Defers a message send through a one-shot timer whose action holds copies of the target and
 * argument.
 */
#include "platform/dispatch/PerformSelector.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/NSRunLoop.h"

#include <algorithm>

namespace objc {

void performSelector(const id& target, SEL sel, const id& argument, NSTimeInterval delay)
{
    if (!target || !sel)
        return;
    // A negative delay counts as 0.
    NSRunLoop::currentRunLoop().scheduleTimer(
        nv::now() + nv::seconds(std::max(delay, 0.0)), nv::Duration::zero(), nv::Duration::zero(),
        [target, sel, argument] {
            // Looked up when the timer fires, so the implementation in place then decides the
            // call.
            const Implementation& impl = detail::resolve(target->isa(), target.get(), sel);
            if (impl.signature() == typeid(void()))
                send<void()>(target, sel);
            else
                send<void(id)>(target, sel, argument);
        });
}

} // namespace objc
