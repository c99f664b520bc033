/*
 * Checks that a tab bar controller sends appearance calls in order, links its pages to their
 * containers and leaves room for its bar. The two pages, one of them inside a navigation
 * controller, write into one shared log, and a tap on the bar switches between them. Virtual time
 * has to run before each comparison, through runUntilIdle or the driver's callback.
 */
#include "PageFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UITabBarController.h"

#include <gtest/gtest.h>

namespace {

using nv::test::TestPage;
using Log = std::vector<std::string>;

TEST(TabBar, ChangingTheTabSendsAppearanceCallsAndPagesKnowTheirContainers)
{
    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[&](nv::Duration d) { time.runFor(d); }};
    Log log;
    auto chats = TestPage::named("微信", &log);
    auto more = TestPage::named("我", &log);
    auto navigation = UINavigationController::createWithRootViewController(chats);
    auto tabs = UIViewController::create<UITabBarController>();
    tabs->setViewControllers({navigation, more});
    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
    window->makeKeyAndVisible();
    window->setRootViewController(tabs);
    time.runUntilIdle();
    EXPECT_EQ(log, (Log{"微信 willAppear", "微信 didAppear"}));
    EXPECT_EQ(chats->tabBarController(), tabs);
    EXPECT_EQ(chats->navigationController(), navigation);

    // The bar's blur is 50 points high and the pages' safe area ends above the bar.
    EXPECT_EQ(tabs->tabBar()->backgroundEffectView()->frame().size.height, 50);
    EXPECT_EQ(chats->view()->safeAreaInsets().bottom, 50 + window->safeAreaInsets().bottom);

    // Emptied so that the next comparison sees the calls of the switch alone.
    log.clear();
    ASSERT_TRUE(driver.tapText("我").ok());
    EXPECT_EQ(tabs->selectedIndex(), 1);
    EXPECT_EQ(log, (Log{"微信 willDisappear", "我 willAppear", "微信 didDisappear", "我 didAppear"}));
    EXPECT_EQ(more->view()->window(), window);
    // The page left behind is taken out of the window, although its controller stays in the tabs.
    EXPECT_EQ(chats->view()->window(), nullptr);
}

} // namespace
