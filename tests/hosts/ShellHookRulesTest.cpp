// What extensions rely on in the shell's views: hooks reach them, inherited methods
// can be replaced, descriptions name classes, instance variables are read by name,
// the control center's tree is there when it is about to present, and the icon
// pages leave their empty space to recognizers added on them.

#include "tests/hosts/ShellHostFixture.h"

#include "hosts/springboard/HomeScreenViews.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/ShellSelectors.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/objc/Ivar.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/FindView.h"

#include <set>

namespace nv::test {
namespace {

namespace event = nv::device::control::event;

// The first view whose description contains the text, depth first.
std::shared_ptr<UIView> viewDescribedAs(const std::shared_ptr<UIView>& root, const std::string& text)
{
    // The root itself is not tested, only what lies below it. Each subview is tested before its
    // own subtree, and a null result means no match.
    for (const auto& subview : root->subviews()) {
        if (objc::description(subview).find(text) != std::string::npos)
            return subview;
        if (auto found = viewDescribedAs(subview, text))
            return found;
    }
    return nullptr;
}

// The starting point for the findView searches below; it reads the running shell, so the launch
// must have taken place.
std::shared_ptr<UIView> homeView()
{
    return nv::shell::shell().homeScreen->view();
}

TEST_F(ShellHost, AHookOnViewLayoutReachesTheShellsOwnViews)
{
    // Static because the hook has no captures and stays installed after the test returns.
    static std::set<std::string> laidOut;
    static objc::IMP previous;
    ASSERT_TRUE(MSHookMessageEx(
        UIView::objcClass(), sel::layoutSubviews,
        [](objc::Object* self, SEL) {
            // The isa gives the object's own class, so a dock whose layout calls up to UIView is
            // noted as SBDockView, not UIView.
            laidOut.insert(class_getName(self->isa()));
            objc::call(previous, self, sel::layoutSubviews);
        },
        &previous));
    auto dock = findView<SBDockView>(homeView());
    auto list = findView<SBIconListView>(homeView());
    ASSERT_TRUE(dock && list);
    // The views were already laid out at launch, before the hook was in place; marking them makes
    // the next settle() run their layout again.
    dock->setNeedsLayout();
    list->setNeedsLayout();
    settle();
    EXPECT_TRUE(laidOut.contains("SBDockView"));
    EXPECT_TRUE(laidOut.contains("SBIconListView"));
}

TEST_F(ShellHost, AMethodThePageDotsOnlyInheritCanBeReplacedWithTheInheritedOneAsPrevious)
{
    objc::Class* dots = objc_getClass("SBIconListPageControl");
    ASSERT_EQ(class_getMethodImplementation(dots, sel::layoutSubviews.sel()),
              class_getMethodImplementation(UIView::objcClass(), sel::layoutSubviews.sel()))
        << "the page dots must not define a layout of their own for this to mean anything";
    static int replaced = 0;
    static int inheritedRan = 0;
    static objc::IMP previous;
    static objc::IMP viewPrevious;
    // UIView is hooked first, so that the previous implementation handed to the second hook leads
    // into this one. One layout then runs the dots' hook, the UIView hook and the original, in
    // that order.
    ASSERT_TRUE(MSHookMessageEx(
        UIView::objcClass(), sel::layoutSubviews,
        [](objc::Object* self, SEL) {
            // Adds 1 for the page dots and 0 for other views, whose layouts pass through here too.
            inheritedRan += std::string(class_getName(self->isa())) == "SBIconListPageControl";
            objc::call(viewPrevious, self, sel::layoutSubviews);
        },
        &viewPrevious));
    ASSERT_TRUE(MSHookMessageEx(
        dots, sel::layoutSubviews,
        [](objc::Object* self, SEL) {
            ++replaced;
            objc::call(previous, self, sel::layoutSubviews);
        },
        &previous));
    ASSERT_TRUE(previous);
    auto control = findView<SBIconListPageControl>(homeView());
    ASSERT_TRUE(control);
    control->setNeedsLayout();
    settle();
    // One marked view and one settle give one run of each hook; a 0 in the second counter would
    // mean that previous had bypassed the hook on UIView.
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(inheritedRan, 1) << "the previous implementation is the inherited one, reached through its current hooks";
}

TEST_F(ShellHost, TheDocksBackgroundIsReadByNameAndDescriptionsNameTheirClasses)
{
    auto dock = findView<SBDockView>(homeView());
    ASSERT_TRUE(dock);
    EXPECT_NE(objc::description(dock).find("SBDockView"), std::string::npos);
    // The lookup goes by name through the object's class, so renaming _backgroundView breaks its
    // readers even where the dock's own code still builds.
    const objc::Ivar* ivar = class_getInstanceVariable(dock->isa(), "_backgroundView");
    ASSERT_TRUE(ivar);
    auto background = std::dynamic_pointer_cast<UIView>(object_getIvar(dock.get(), ivar));
    ASSERT_TRUE(background);
    EXPECT_EQ(background->superview(), dock);
    EXPECT_NE(objc::description(background).find("VisualEffect"), std::string::npos);
}

TEST_F(ShellHost, ThePageDotsAreInTheirSuperviewWhenTheyAreMade)
{
    EXPECT_TRUE(pageControlAddedAtOnce());
}

TEST_F(ShellHost, TheControlCenterWindowHoldsItsScrollViewOverADimBackgroundWhenItIsAboutToPresent)
{
    static std::shared_ptr<UIView> found;
    static std::shared_ptr<UIWindow> firstWindow;
    static objc::IMP previous;
    objc::Class* cls = objc_getClass("SBControlCenterController");
    ASSERT_TRUE(MSHookMessageEx(
        cls, sel::_willPresent,
        [](objc::Object* self, SEL) {
            // The host's own method runs first, because the test is about the state it leaves: the
            // window present, visible and already holding the scroll view.
            objc::call(previous, self, sel::_willPresent);
            auto window = objc::send(self, sel::window);
            if (!firstWindow)
                firstWindow = window;
            else
                EXPECT_EQ(window, firstWindow) << "the window is made once";
            // A missing or hidden window gives null, so the assertion on found below also proves
            // that the window was on show.
            found = window && !window->isHidden() ? viewDescribedAs(window, "CCUIScrollView") : nullptr;
        },
        &previous));
    for (int opening = 0; opening < 2; ++opening) {
        // Without this, the second opening could pass on the view found in the first.
        found.reset();
        ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kControlCenter, {"open"}));
        ASSERT_TRUE(found);
        auto holder = found->superview();
        ASSERT_TRUE(holder);
        ASSERT_GE(holder->subviews().size(), 2u);
        EXPECT_NE(holder->subviews()[0], found) << "a background lies under the scroll view, at index 0";
        ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kControlCenter, {"close"}));
        // Checked with no settle in between, so closing has to hide the window at once.
        EXPECT_TRUE(firstWindow->isHidden());
    }
}

TEST_F(ShellHost, IconPagesLeaveTheirEmptySpaceToRecognizersAddedOnThemAndIconsKeepTheirTaps)
{
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kUnlock, {}));
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kHome, {}));
    settle();
    auto list = findView<SBIconListView>(homeView());
    ASSERT_TRUE(list);
    static int doubleTaps = 0;
    auto recognizer = objc::make<UITapGestureRecognizer>();
    recognizer->setNumberOfTapsRequired(2);
    recognizer->addAction([](UIGestureRecognizer&) { ++doubleTaps; });
    list->addGestureRecognizer(recognizer);

    nv::ui::TouchDriver finger([](nv::Duration d) { ShellHost::time().runFor(d); });
    // The point has to fall inside the list and clear of its icons; on an icon the double tap
    // would not reach the recognizer.
    const CGPoint empty{195, 600};
    ASSERT_TRUE(finger.doubleTap(empty));
    // The second that passes keeps the taps of one gesture from joining those of the next: without
    // it the single tap could follow the double tap closely enough to count again.
    settle(1);
    EXPECT_EQ(doubleTaps, 1) << "a double tap on empty space";
    ASSERT_TRUE(finger.tap(empty));
    settle(1);
    EXPECT_EQ(doubleTaps, 1) << "a single tap does nothing";
    auto icon = list->iconViews().front();
    auto center = nv::ui::TouchDriver::screenCenterOf(*icon);
    ASSERT_TRUE(center);
    ASSERT_TRUE(finger.doubleTap(*center));
    settle(1);
    EXPECT_EQ(doubleTaps, 1) << "taps on an icon are the icon's";
    // Takes the recognizer off again so the list is left as it was found.
    list->removeGestureRecognizer(recognizer.get());
}

TEST_F(ShellHost, ABannerViewHiddenByAHookStaysHiddenAndIsTheOneViewOfTheNextBanner)
{
    static std::shared_ptr<UIViewController> presented;
    static objc::IMP previous;
    // As an extension that hides banners of one application does: it hides the view
    // for that application, shows it for every other, and lets the host present both.
    ASSERT_TRUE(MSHookMessageEx(
        objc_getClass("SBNotificationBannerDestination"), sel::_presentNotificationViewController_modal_forRequest_completion,
        [](objc::Object* self, SEL, std::shared_ptr<UIViewController> controller, bool modal, id request,
           std::function<void()> completion) {
            presented = controller;
            // Set both ways because the view is reused: the first banner's header hides it, and an
            // explicit false shows it for the next. It has to happen before the call to previous,
            // which presents the view.
            controller->view()->setHidden(objc::send(objc::send(request, sel::content), sel::header) == "快捷指令");
            objc::call(previous, self, sel::_presentNotificationViewController_modal_forRequest_completion, controller,
                       modal, request, completion);
        },
        &previous));
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kBanner, {"com.apple.shortcuts", "快捷指令", "运行"}));
    ASSERT_TRUE(presented);
    EXPECT_TRUE(presented->view()->isHidden()) << "the host presents the banner as the hook left it";
    // Kept to compare with the view of the second banner, which is delivered with no settle after
    // the first.
    const auto firstView = presented->view();
    ASSERT_TRUE(nv::device::control::deliverDeviceEvent(event::kBanner, {"com.apple.MobileSMS", "信息", "你好"}));
    EXPECT_EQ(presented->view(), firstView) << "one view for every banner";
    EXPECT_FALSE(presented->view()->isHidden());
    EXPECT_FALSE(presented->view()->window()->isHidden());
    settle(5);
    EXPECT_TRUE(presented->view()->window()->isHidden()) << "dismissed after a few seconds";
}

} // namespace
} // namespace nv::test
