/*
 * Holds the process's one activity state and posts a notification for each real change of it. The
 * state is swapped atomically before anything is posted, so an observer that asks
 * applicationState() sees the new state, even during a "will" notification. Announcing the launch
 * leaves the state alone.
 */
#include "platform/ui/ApplicationLifecycle.h"

#include "platform/notify/NSNotificationCenter.h"

#include <atomic>

namespace nv::app {
namespace {

std::atomic<UIApplicationState>& state()
{
    static std::atomic<UIApplicationState> current{UIApplicationState::Inactive};
    return current;
}

void post(const std::string& name, const id& application)
{
    NSNotificationCenter::defaultCenter()->postNotificationName(name, application);
}

} // namespace

UIApplicationState applicationState()
{
    return state().load();
}

void finishLaunching(const id& application)
{
    post(UIApplicationDidFinishLaunchingNotification, application);
}

void becomeActive(const id& application)
{
    UIApplicationState previous = state().exchange(UIApplicationState::Active);
    if (previous == UIApplicationState::Active)
        return;
    // From Inactive, only "did become active" is posted.
    if (previous == UIApplicationState::Background)
        post(UIApplicationWillEnterForegroundNotification, application);
    post(UIApplicationDidBecomeActiveNotification, application);
}

void resignActive(const id& application)
{
    UIApplicationState expected = UIApplicationState::Active;
    // Compare and exchange leaves a Background state as it is; a plain exchange would turn it into
    // Inactive.
    if (state().compare_exchange_strong(expected, UIApplicationState::Inactive))
        post(UIApplicationWillResignActiveNotification, application);
}

void enterBackground(const id& application)
{
    UIApplicationState previous = state().exchange(UIApplicationState::Background);
    if (previous == UIApplicationState::Background)
        return;
    // After resignActive() the state is Inactive, so "will resign active" is not posted twice.
    if (previous == UIApplicationState::Active)
        post(UIApplicationWillResignActiveNotification, application);
    post(UIApplicationDidEnterBackgroundNotification, application);
}

} // namespace nv::app
