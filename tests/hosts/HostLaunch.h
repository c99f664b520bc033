#pragma once
// Launching a host inside a test process as the application entry does: the
// application object made by class name, its launch method sent, "did finish
// launching" posted; then the run loop turns until idle, as it does before the
// device first tells the app to become active.

#include "platform/objc/Message.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIApplication.h"
#include "tests/support/VirtualTime.h"

#include <functional>
#include <memory>
#include <string_view>

namespace nv::test {

inline void launchHost(std::string_view applicationClassName, VirtualTime& time)
{
    auto application = objc::makeAs<UIApplication>(objc_getClass(applicationClassName));
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    nv::app::finishLaunching(application);
    time.runUntilIdle();
}

// Every view of the tree, the root first.
inline void forEachView(const std::shared_ptr<UIView>& root, const std::function<void(const std::shared_ptr<UIView>&)>& visit)
{
    visit(root);
    for (const auto& child : root->subviews())
        forEachView(child, visit);
}

} // namespace nv::test
