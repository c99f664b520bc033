// The home-screen extras inside the shell's own classes: the launch set-up, the
// double-tap lock, app names, the dock background and the page dots.

#include "tests/extras/ExtrasShellFixture.h"

#include "extras/ExtrasSelectors.h"
#include "hosts/springboard/HomeIcons.h"
#include "hosts/springboard/HomeScreenViews.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "model/MMNotificationCenter.h"
#include "platform/foundation/PropertyListFile.h"
#include "platform/objc/Message.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"

#include <algorithm>

namespace nv::test {
namespace {

using HomeScreenExtras = ExtrasShell;

// The driver spends its pauses on the fixture's virtual clock, so gesture timing and the shell's
// timers move together and no real time is waited for.
nv::ui::TouchDriver finger()
{
    return nv::ui::TouchDriver([](nv::Duration d) { ExtrasShell::time().runFor(d); });
}

// The cast yields null for recognizers that are not taps, so a long press or a swipe is not
// counted, nor is a tap recognizer that needs one tap.
long doubleTapRecognizers(const UIView& view)
{
    return std::ranges::count_if(view.gestureRecognizers(), [](const auto& recognizer) {
        auto* tap = dynamic_cast<const UITapGestureRecognizer*>(recognizer.get());
        return tap && tap->numberOfTapsRequired() == 2;
    });
}

TEST_F(HomeScreenExtras, LaunchRegistersTheShellForTheBatteryNameAndAddsTheMethods)
{
    // The registration is checked in the registry file, while the added methods are checked on
    // live objects: two on the application and one on an icon page.
    id application = nv::shell::shell().application;
    auto registry = nv::plist::readFile(MMNotificationCenter::kRegistryPath);
    ASSERT_TRUE(registry && registry->array());
    const auto& entries = *registry->array();
    const bool registered = std::ranges::any_of(entries, [&](const nv::plist::Value& value) {
        const auto& entry = *value.dictionary();
        // The observer, the selector and the name must match within one entry; found in separate
        // entries they would not prove the registration.
        return *entry.find("observer")->string() == objc::description(application)
            && *entry.find("aSelector")->string() == "receivedBatteryStateChangeNoti"
            && *entry.find("aName")->string() == "noti_batteryStateChanged";
    });
    EXPECT_TRUE(registered) << "the shell application is registered for the battery name";
    EXPECT_TRUE(objc::respondsToSelector(application.get(), sel::receivedLockNoti.sel()));
    EXPECT_TRUE(objc::respondsToSelector(application.get(), sel::receivedBatteryStateChangeNoti.sel()));
    EXPECT_TRUE(objc::respondsToSelector(firstIconPage().get(), sel::handleDoubleTap.sel()));
}

// The gesture that locks comes last, because the two before it need the home screen in front.
TEST_F(HomeScreenExtras, ADoubleTapOnEmptyHomeSpaceLocksButASingleTapOrADoubleTapOnAnIconDoesNot)
{
    unlock();
    ASSERT_FALSE(locked());
    auto touches = finger();
    ASSERT_TRUE(touches.tap(emptyHomePoint()).ok());
    // A second on the clock ends this gesture, so the tap cannot become the first half of a later
    // double tap.
    settle(1);
    EXPECT_FALSE(locked()) << "a single tap does nothing";

    auto icon = firstIconPage()->iconViews()[6];
    auto onIcon = nv::ui::TouchDriver::screenCenterOf(*icon);
    ASSERT_TRUE(onIcon.ok());
    ASSERT_TRUE(touches.doubleTap(*onIcon).ok());
    settle(1);
    EXPECT_FALSE(locked()) << "an icon takes its own taps";

    ASSERT_TRUE(touches.doubleTap(emptyHomePoint()).ok());
    settle(1);
    EXPECT_TRUE(locked()) << "a double tap on empty space locks as the side button does";
}

TEST_F(HomeScreenExtras, TheDoubleTapSwitchIsReadOnceAtLaunchAndEachPageKeepsOneRecognizer)
{
    // Switched off after launch: the shell keeps the value it read.
    setSwitch(MMSettingKey::doubleTapLock, false);
    auto page = firstIconPage();
    // Repeated layout would add a further recognizer each time if the page did not keep to one, so
    // the count after three passes must still be 1.
    for (int pass = 0; pass < 3; ++pass)
        objc::send(page, sel::layoutIconsNow);
    EXPECT_EQ(doubleTapRecognizers(*page), 1);
    unlock();
    ASSERT_TRUE(finger().doubleTap(emptyHomePoint()).ok());
    settle(1);
    EXPECT_TRUE(locked());
    // SetUp does not reset this switch, so it is restored here for the tests that follow.
    setSwitch(MMSettingKey::doubleTapLock, true);
}

TEST_F(HomeScreenExtras, AppNamesFollowTheSwitchForIconViewsMadeAfterIt)
{
    auto page = firstIconPage();
    EXPECT_EQ(objc::send(page, sel::iconViewConfigurationOptions), 0ul) << "the shell's own answer";
    setSwitch(MMSettingKey::hideAppName, true);
    // The answer changes from 0 to 2 without a relaunch, so this switch is read when the options
    // are asked for. Icon views take the options when they are made, which is why the existing
    // labels stay visible.
    EXPECT_EQ(objc::send(page, sel::iconViewConfigurationOptions), 2ul);
    EXPECT_FALSE(page->iconViews().front()->label()->isHidden()) << "existing icon views keep their names";

    // A separate list view is used so that the shell's own page keeps its icons and labels for the
    // other tests.
    auto fresh = UIView::create<SBIconListView>(CGRectMake(0, 0, 390, 600));
    fresh->setApplications(nv::shell::homePages()[0]);
    for (const auto& icon : fresh->iconViews())
        EXPECT_TRUE(icon->label()->isHidden()) << icon->bundleIdentifier();
    setSwitch(MMSettingKey::hideAppName, false);
    // Setting the applications again makes new icon views, and these follow the switch as it
    // stands now.
    fresh->setApplications(nv::shell::homePages()[0]);
    EXPECT_FALSE(fresh->iconViews().front()->label()->isHidden());
}

TEST_F(HomeScreenExtras, TheDockBackgroundGoesAtLayoutWhileTheSwitchIsOnAndNeverComesBack)
{
    struct Case {
        bool on;
        bool backgroundShown;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        setSwitch(MMSettingKey::removeDockBackground, c.on);
        // Each case gets its own dock, because a removed background does not return and would
        // spoil the next case.
        auto dock = UIView::create<SBDockView>(CGRectMake(0, 0, 390, 96));
        dock->setApplications(nv::shell::dockApplications());
        ASSERT_TRUE(dock->backgroundView() && dock->backgroundView()->superview());
        // The layout is sent as a message so that it passes through the extras' hook.
        objc::send(dock, sel::layoutSubviews);
        // The dock still holds its background view after the removal, so the test looks at the
        // superview: null means it is no longer on the dock.
        EXPECT_EQ(dock->backgroundView()->superview() != nullptr, c.backgroundShown) << "switch " << c.on;
        setSwitch(MMSettingKey::removeDockBackground, false);
        // With the switch now off, a second layout must change nothing: the first case keeps its
        // background and the second stays without one.
        objc::send(dock, sel::layoutSubviews);
        EXPECT_EQ(dock->backgroundView()->superview() != nullptr, c.backgroundShown) << "once removed it stays away";
    }
}

// The two checks bracket the delay: the clock stands at 0.19 s for the first and at 0.19 + 0.02 =
// 0.21 s for the second, on either side of 0.2 s.
TEST_F(HomeScreenExtras, PageDotsAreReturnedAndRemovedAFifthOfASecondLaterWhileTheSwitchIsOn)
{
    struct Case {
        bool on;
        bool shownAfterwards;
    };
    for (const Case& c : {Case{false, true}, Case{true, false}}) {
        setSwitch(MMSettingKey::removeHomePageControl, c.on);
        auto home = UIView::create(CGRectMake(0, 0, 390, 844));
        auto made = objc::make<SBIconListPageControl>();
        // The initialiser is sent as a message to reach the hook, which starts the delay there.
        id returned = objc::send(made, sel::initWithFrame, CGRectMake(0, 700, 390, 24));
        EXPECT_EQ(returned, id(made)) << "the control comes back unchanged";
        // The control has to be in a view before the delay runs out, or there would be no
        // superview whose loss could be seen.
        home->addSubview(made);
        settle(0.19);
        EXPECT_TRUE(made->superview()) << "still there just before 0.2 s";
        settle(0.02);
        EXPECT_EQ(made->superview() != nullptr, c.shownAfterwards) << "switch " << c.on;
    }
}

} // namespace
} // namespace nv::test
