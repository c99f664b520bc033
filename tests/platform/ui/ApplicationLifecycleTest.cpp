/*
 * Checks which notifications the application's state changes post, and in what order. Observers on
 * the shared default center append each name to one list, which is compared as a whole after a
 * series of changes.
 */
#include "platform/notify/NSNotificationCenter.h"
#include "platform/ui/ApplicationLifecycle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(ApplicationLifecycle, PostsTheActivityChangesInOrderOnce)
{
    std::vector<std::string> heard;
    auto center = NSNotificationCenter::defaultCenter();
    std::vector<id> tokens;
    for (const std::string& name : {UIApplicationDidBecomeActiveNotification, UIApplicationWillResignActiveNotification,
                                    UIApplicationDidEnterBackgroundNotification,
                                    UIApplicationWillEnterForegroundNotification})
        tokens.push_back(center->addObserverForName(name, nullptr, nullptr,
                                                    [&](const auto& note) { heard.push_back(note->name()); }));
    // The first call must find the application not yet active, or the first entry would be
    // missing. The repeated call changes no state and posts nothing.
    nv::app::becomeActive();
    nv::app::becomeActive();
    EXPECT_EQ(nv::app::applicationState(), UIApplicationState::Active);
    // Going to the background from the active state posts two notifications, resigning active
    // first.
    nv::app::enterBackground();
    nv::app::enterBackground();
    nv::app::becomeActive();
    EXPECT_EQ(heard, (std::vector<std::string>{UIApplicationDidBecomeActiveNotification,
                                               UIApplicationWillResignActiveNotification,
                                               UIApplicationDidEnterBackgroundNotification,
                                               UIApplicationWillEnterForegroundNotification,
                                               UIApplicationDidBecomeActiveNotification}));
    // The observers hold a reference to heard, a local, so they must be removed before the test
    // returns.
    for (const auto& token : tokens)
        center->removeObserver(token);
}

} // namespace
