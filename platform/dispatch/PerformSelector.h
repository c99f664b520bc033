#pragma once
// performSelector:withObject:afterDelay: — sends `sel` to `target` on the current
// thread's run loop after `delay` seconds; with a delay of 0 it runs after the
// current event, never inside it. The target and the argument are held until then.
// As on the platform, a method that takes no argument may be performed with one:
// the method's own signature, void() or void(id), decides how it is called.

#include "platform/objc/NSObject.h"

using NSTimeInterval = double;

namespace objc {

void performSelector(const id& target, SEL sel, const id& argument, NSTimeInterval delay);

} // namespace objc
