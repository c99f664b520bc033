/*
 * Passes display changes through a serial queue and back to the main thread while the caller
 * waits. Two nested blocks carry the work: the outer one sends the state, the inner one runs the
 * continuation and raises a shared flag. The waiting loop watches that flag and keeps the main run
 * loop turning.
 */
#include "hosts/springboard/ScreenState.h"

#include "hosts/springboard/ShellSelectors.h"
#include "platform/dispatch/NSRunLoop.h"
#include "platform/system/SystemLog.h"

#include <atomic>
#include <chrono>
#include <memory>

SBScreenTimeTrackingController::SBScreenTimeTrackingController()
    : m_queue(dispatch_queue_create("com.apple.springboard.screen-time", DISPATCH_QUEUE_SERIAL))
{
}

void SBScreenTimeTrackingController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::_queue_setScreenOn_withContext, [](objc::Object* self, SEL, bool on, id) {
        static_cast<SBScreenTimeTrackingController*>(self)->m_screenOn = on;
    });
}

void SBScreenTimeTrackingController::setScreenOn(bool on, std::function<void()> then)
{
    // The blocks own the controller and the flag jointly, because they can outlive this call when
    // the wait gives up.
    auto self = std::static_pointer_cast<SBScreenTimeTrackingController>(shared_from_this());
    auto done = std::make_shared<std::atomic<bool>>(false);
    dispatch_async(m_queue, [self, on, then = std::move(then), done] {
        objc::send(self, sel::_queue_setScreenOn_withContext, on, id());
        dispatch_async(dispatch_get_main_queue(), [then, done] {
            then();
            done->store(true);
        });
    });
    // The queue's block runs on a worker thread whatever the clock; the main run
    // loop turns meanwhile, so the posted part runs here, in order.
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Each turn waits at most 5 ms before the flag is checked again. Giving up cancels nothing, so
    // `then` may still run later.
    while (!done->load() && std::chrono::steady_clock::now() < giveUp)
        NSRunLoop::mainRunLoop().runOnceWaitingAtMost(std::chrono::milliseconds(5));
    if (!done->load())
        nv::syslog::write("screen state: the display's change was not handled within 10 seconds");
}
