#pragma once
// The display's state: the shell tells its screen-time controller that the display
// came on or went off on a serial background queue of its own; once that call has
// returned, the same block posts what follows to the main thread, so the order holds
// and a hook that hops to the main thread cannot deadlock.

#include "platform/dispatch/DispatchQueue.h"
#include "platform/objc/NSObject.h"

#include <functional>

class SBScreenTimeTrackingController : public NSObject {
    NV_OBJC_CLASS(SBScreenTimeTrackingController, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    SBScreenTimeTrackingController();

    bool screenOn() const { return m_screenOn; }
    // Sends the screen state on the queue, then runs `then` on the main thread, and
    // returns once `then` has run: the device's event is answered after all of it.
    void setScreenOn(bool on, std::function<void()> then);

private:
    dispatch_queue_t m_queue;
    bool m_screenOn = true;
};
