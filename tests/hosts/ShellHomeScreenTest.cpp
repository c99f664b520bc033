// The home screen as a person uses it: swiping between icon pages.

#include "tests/hosts/ShellHostFixture.h"

#include "hosts/springboard/HomeScreenViews.h"
#include "hosts/springboard/Shell.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIViewController.h"
#include "tests/support/FindView.h"

namespace nv::test {
namespace {

namespace event = nv::device::control::event;


// Unlocks the shell and moves a finger across the icon pages on virtual time, checking where the
// scroll view comes to rest and, after each swipe, which page the dots show.
TEST_F(ShellHost, ASwipeSettlesOnTheNextIconPageAndThePageDotsFollow)
{
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kUnlock, {}));
    settle();
    auto home = nv::shell::shell().homeScreen->view();
    auto pages = findView<SBIconScrollView>(home);
    auto dots = findView<SBIconListPageControl>(home);
    ASSERT_TRUE(pages && dots);
    nv::ui::TouchDriver finger([](nv::Duration d) { ShellHost::time().runFor(d); });

    ASSERT_TRUE(finger.swipe({312, 500}, {78, 500}));
    settle(1);
    EXPECT_EQ(pages->contentOffset().x, 390);
    EXPECT_EQ(dots->currentPage(), 1);

    // From page 1 the finger moves 60 points right in 0.3 seconds, towards page 0, and the offset
    // has to come back from there to 390.
    ASSERT_TRUE(finger.drag({{100, 500}, {160, 500}}, 0.3));
    settle(1);
    EXPECT_EQ(pages->contentOffset().x, 390) << "a short drag settles back on the same page";

    ASSERT_TRUE(finger.swipe({78, 500}, {312, 500}));
    settle(1);
    EXPECT_EQ(pages->contentOffset().x, 0);
    EXPECT_EQ(dots->currentPage(), 0);
}

} // namespace
} // namespace nv::test
