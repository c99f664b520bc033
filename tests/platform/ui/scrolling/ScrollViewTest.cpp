#include "tests/support/VirtualTime.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/scrolling/UIScrollView.h"

#include <gtest/gtest.h>

namespace {

class Scrolling : public testing::Test {
protected:
    void SetUp() override
    {
        window = UIView::create<UIWindow>(CGRectMake(0, 0, 390, 844));
        window->makeKeyAndVisible();
        scroll = UIView::create<UIScrollView>(CGRectMake(0, 100, 390, 600));
        scroll->setContentInsetAdjustmentBehavior(UIScrollViewContentInsetAdjustmentBehavior::Never);
        scroll->setContentSize({390, 2000});
        window->addSubview(scroll);
        time.runUntilIdle();
    }

    nv::test::VirtualTime time;
    nv::ui::TouchDriver driver{[this](nv::Duration d) { time.runFor(d); }};
    std::shared_ptr<UIWindow> window;
    std::shared_ptr<UIScrollView> scroll;
};

TEST_F(Scrolling, TheOffsetIsTheBoundsOriginAndMovesTheContent)
{
    auto item = UIView::create(CGRectMake(0, 500, 390, 40));
    scroll->addSubview(item);
    scroll->setContentOffset({0, 450});
    EXPECT_EQ(scroll->bounds().origin, CGPointMake(0, 450));
    // The item's top is now 50 points below the scroll view's top on the screen.
    EXPECT_EQ(item->convertPointToView({0, 0}, nullptr), CGPointMake(0, 150));
}

TEST_F(Scrolling, DraggingMovesTheContentWithTheFingerAndStopsAtTheEdges)
{
    ASSERT_TRUE(driver.drag({{200, 600}, {200, 300}}, 0.3).ok());
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 300));

    // Far past the end: the content rests with its last point at the bottom edge.
    ASSERT_TRUE(driver.drag({{200, 650}, {200, -2000}}, 0.3).ok());
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 1400));

    ASSERT_TRUE(driver.drag({{200, 150}, {200, 3000}}, 0.3).ok());
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
}

TEST_F(Scrolling, ASidewaysDragDoesNotMoveVerticalContent)
{
    ASSERT_TRUE(driver.drag({{300, 400}, {50, 380}}, 0.3).ok());
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
    EXPECT_FALSE(scroll->isDragging());
}

TEST_F(Scrolling, ContentShorterThanTheViewDoesNotScroll)
{
    scroll->setContentSize({390, 300});
    ASSERT_TRUE(driver.drag({{200, 600}, {200, 300}}, 0.3).ok());
    EXPECT_EQ(scroll->contentOffset(), CGPointMake(0, 0));
}

TEST_F(Scrolling, ScrollToVisibleMovesAsLittleAsNeeded)
{
    struct Case {
        CGFloat startOffset;
        CGRect rect;
        CGFloat expectedOffset;
    } cases[] = {
        {0, CGRectMake(0, 100, 10, 50), 0},          // already visible
        {0, CGRectMake(0, 900, 10, 50), 350},        // below: its bottom comes to the bottom edge
        {1000, CGRectMake(0, 200, 10, 50), 200},     // above: its top comes to the top edge
        {0, CGRectMake(0, 1000, 10, 900), 1000},     // taller than the view: its top wins
        {0, CGRectMake(0, 1990, 10, 100), 1400},     // beyond the content: clamped
    };
    for (const Case& c : cases) {
        scroll->setContentOffset({0, c.startOffset});
        scroll->scrollRectToVisible(c.rect, false);
        EXPECT_EQ(scroll->contentOffset().y, c.expectedOffset) << "rect at " << c.rect.origin.y;
    }
}

TEST_F(Scrolling, TheSafeAreaInsetsFullScreenContentAndContentAtTheTopFollows)
{
    auto full = UIView::create<UIScrollView>(window->bounds());
    full->setContentSize({390, 3000});
    window->addSubview(full);
    window->layoutIfNeeded();
    UIEdgeInsets safe = window->safeAreaInsets();
    ASSERT_GT(safe.top, 0);
    EXPECT_EQ(full->adjustedContentInset().top, safe.top);
    EXPECT_EQ(full->contentOffset().y, -safe.top);
    EXPECT_EQ(full->maximumContentOffset().y, 3000 + safe.bottom - 844);

    // A scroll view lower down is covered by less of the safe area.
    EXPECT_EQ(scroll->safeAreaInsets().top, 0);
    EXPECT_EQ(scroll->safeAreaInsets().bottom, 0);

    full->setContentInset({10, 0, 0, 0});
    window->layoutIfNeeded();
    EXPECT_EQ(full->contentOffset().y, -safe.top - 10);
}

} // namespace
