/*
 * Drives a navigation controller through pushes, pops and bar changes and compares the appearance
 * calls that the pages write into one shared log. Animated changes send the "will" calls at once
 * and the "did" calls when the slide ends, so time is advanced between the two checks. Requests
 * made during a slide wait for its end. The bar tests read positions in window coordinates after a
 * layout pass.
 */
#include "PageFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

using nv::test::TestPage;
using Log = std::vector<std::string>;

using Navigation = nv::test::NavigationWindowTest;

TEST_F(Navigation, PushAndPopSendAppearanceCallsAtTheirMomentsInsideOneWrapper)
{
    auto wrapper = navigation->wrapperView();
    ASSERT_EQ(root->view()->superview(), wrapper);
    // Both ways must end in the same log and the same view tree. Without animation the whole
    // sequence is there as soon as the push returns, so time is advanced for the animated push
    // alone.
    for (bool animated : {false, true}) {
        log.clear();
        auto page = TestPage::named("Nivora", &log);
        navigation->pushViewController(page, animated);
        EXPECT_TRUE(page->hadNavigationControllerAtLoad);
        EXPECT_EQ(page->navigationController(), navigation);
        if (animated) {
            // While the page slides in, both pages are in the wrapper and no "did" came.
            EXPECT_EQ(log, (Log{"设置 willDisappear", "Nivora willAppear"}));
            EXPECT_EQ(wrapper->subviews().size(), 2u);
            // Touches are shut out during the slide and must be let in again once it is over.
            EXPECT_FALSE(navigation->view()->isUserInteractionEnabled());
            time.runFor(1s);
        }
        EXPECT_EQ(log, (Log{"设置 willDisappear", "Nivora willAppear", "设置 didDisappear", "Nivora didAppear"}));
        EXPECT_EQ(wrapper->subviews(), std::vector<std::shared_ptr<UIView>>{page->view()});
        EXPECT_TRUE(navigation->view()->isUserInteractionEnabled());

        log.clear();
        EXPECT_EQ(navigation->popViewControllerAnimated(animated), page);
        time.runFor(1s);
        EXPECT_EQ(log, (Log{"Nivora willDisappear", "设置 willAppear", "Nivora didDisappear", "设置 didAppear"}));
        EXPECT_EQ(navigation->wrapperView(), wrapper);
        // The wrapper itself stays the same object throughout; just the page inside it is
        // exchanged.
        EXPECT_EQ(wrapper->subviews(), std::vector<std::shared_ptr<UIView>>{root->view()});
        EXPECT_EQ(page->navigationController(), nullptr);
    }
}

TEST_F(Navigation, APoppedControllerIsReleasedOnceItsSlideHasEnded)
{
    // The inner scope drops the test's own reference, so after it the navigation controller is
    // what keeps the page alive. The first wait lets the push finish, so that the pop starts a
    // slide of its own.
    std::weak_ptr<TestPage> weak;
    {
        auto page = TestPage::named("Nivora", &log);
        weak = page;
        navigation->pushViewController(page, true);
    }
    time.runFor(1s);
    navigation->popViewControllerAnimated(true);
    EXPECT_FALSE(weak.expired()); // still sliding out
    time.runFor(1s);
    EXPECT_TRUE(weak.expired());
}

TEST_F(Navigation, APushAskedForDuringASlideRunsWhenItEnds)
{
    auto first = TestPage::named("一", &log);
    auto second = TestPage::named("二", &log);
    navigation->pushViewController(first, true);
    navigation->pushViewController(second, true);
    // These two are the root and the first page; the second push is held back and has not touched
    // the stack yet.
    EXPECT_EQ(navigation->viewControllers().size(), 2u);
    // Two seconds leave room for both slides, which run one after the other. The log must show the
    // first page fully appeared before it starts to disappear.
    time.runFor(2s);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    EXPECT_EQ(navigation->topViewController(), second);
    EXPECT_EQ(log, (Log{"设置 willDisappear", "一 willAppear", "设置 didDisappear", "一 didAppear", "一 willDisappear",
                        "二 willAppear", "一 didDisappear", "二 didAppear"}));
}

TEST_F(Navigation, TheBarShowsTitleBackButtonAndItemsAndItsBackButtonPops)
{
    auto page = TestPage::named("Nivora", &log);
    auto restart = UIButton::buttonWithType(UIButtonType::Custom);
    restart->setFrame(CGRectMake(0, 0, 50, 40));
    restart->setTitle("注销", UIControlStateNormal);
    page->navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithCustomView(restart));
    navigation->pushViewController(page, false);
    window->layoutIfNeeded();

    auto bar = navigation->navigationBar();
    // The bar starts below the 44 point status area and is 44 high, while its background reaches
    // up to the top edge, hence 88 in all. The same 88 is the page's top safe area inset.
    EXPECT_EQ(bar->frame(), CGRectMake(0, 44, 390, 44));
    EXPECT_EQ(bar->backgroundEffectView()->convertRectToView(bar->backgroundEffectView()->bounds(), nullptr),
              CGRectMake(0, 0, 390, 88));
    EXPECT_EQ(bar->titleLabel()->text(), "Nivora");
    EXPECT_FALSE(bar->backButton()->isHidden());
    // The back button carries the title of the page below, not that of the page shown.
    EXPECT_EQ(bar->backButton()->currentTitle(), "设置");
    // The item keeps a margin of 16 from the right edge, so x is 324, and it is centred in the
    // bar: 44 + (44 - 40) / 2 = 46.
    EXPECT_EQ(restart->convertRectToView(restart->bounds(), nullptr), CGRectMake(390 - 16 - 50, 46, 50, 40));
    // The page reaches under the bar; its safe area begins below it.
    EXPECT_EQ(page->view()->frame(), CGRectMake(0, 0, 390, 844));
    EXPECT_EQ(page->view()->safeAreaInsets().top, 88);

    // A left item takes the back button's place.
    auto quit = UIButton::buttonWithType(UIButtonType::Custom);
    quit->setFrame(CGRectMake(0, 0, 60, 40));
    page->navigationItem()->setLeftBarButtonItem(UIBarButtonItem::createWithCustomView(quit));
    window->layoutIfNeeded();
    EXPECT_TRUE(bar->backButton()->isHidden());
    // Clearing the left item gives the back button its place again, which the tap below relies on.
    page->navigationItem()->setLeftBarButtonItem(nullptr);

    ASSERT_TRUE(driver.tapView(*bar->backButton()).ok());
    time.runFor(1s);
    EXPECT_EQ(navigation->topViewController(), root);
    EXPECT_TRUE(bar->backButton()->isHidden());
    EXPECT_EQ(bar->titleLabel()->text(), "设置");
}

TEST_F(Navigation, AnEmptyBackgroundAndShadowImageLeaveTheBarUndrawn)
{
    auto bar = navigation->navigationBar();
    EXPECT_FALSE(bar->backgroundEffectView()->isHidden());
    EXPECT_FALSE(bar->shadowView()->isHidden());
    bar->setTranslucent(true);
    // An empty image is not the same as none: it replaces the standard background with nothing,
    // whereas the null passed further down removes the custom image.
    bar->setBackgroundImage(UIImage::empty(), UIBarMetrics::Default);
    bar->setShadowImage(UIImage::empty());
    EXPECT_TRUE(bar->backgroundEffectView()->isHidden());
    EXPECT_TRUE(bar->shadowView()->isHidden());
    EXPECT_EQ(bar->backgroundView()->backgroundColor(), std::nullopt);
    // Not translucent and without images: an opaque bar.
    bar->setBackgroundImage(nullptr, UIBarMetrics::Default);
    bar->setTranslucent(false);
    EXPECT_TRUE(bar->backgroundEffectView()->isHidden());
    // The effect view is hidden in this case too, so the colour is what tells an opaque bar from
    // an undrawn one.
    ASSERT_TRUE(bar->backgroundView()->backgroundColor().has_value());
    EXPECT_EQ(bar->backgroundView()->backgroundColor()->alpha, 1);
}

} // namespace
