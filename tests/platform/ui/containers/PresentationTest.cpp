/*
 * Presents pages modally and follows the order of appearance calls and completions through the
 * shared log. A request made by a page inside the navigation stack is carried out by the
 * navigation controller, so the checks ask that controller what is presented. A request to a
 * controller that is already presenting is dropped with a log line, while one made during a push
 * waits for the push to end.
 */
#include "PageFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/DeviceFolder.h"

#include <gtest/gtest.h>



using namespace std::chrono_literals;

namespace {

using nv::test::TestPage;
using Log = std::vector<std::string>;

// Picks out what must be logged before an animation ends. From the full screen presentation list
// it keeps the two "will" entries and drops both "did" entries and "completion". It searches the
// whole entry, so a page title must not contain "will".
Log willCalls(const Log& log)
{
    Log wills;
    for (const auto& entry : log)
        if (entry.find("will") != std::string::npos)
            wills.push_back(entry);
    return wills;
}

class Presentation : public nv::test::NavigationWindowTest {
protected:
    nv::test::DeviceFolder device; // the log goes into a device folder of the test's own
};

TEST_F(Presentation, FullScreenTellsThePresenterAndOverFullScreenDoesNot)
{
    struct Case {
        UIModalPresentationStyle style;
        UIModalTransitionStyle transition;
        Log presented;
        Log dismissed;
    } cases[] = {
        {UIModalPresentationStyle::FullScreen, UIModalTransitionStyle::CoverVertical,
         {"设置 willDisappear", "模态 willAppear", "设置 didDisappear", "模态 didAppear", "completion"},
         {"模态 willDisappear", "设置 willAppear", "模态 didDisappear", "设置 didAppear", "completion"}},
        {UIModalPresentationStyle::OverFullScreen, UIModalTransitionStyle::CrossDissolve,
         {"模态 willAppear", "模态 didAppear", "completion"},
         {"模态 willDisappear", "模态 didDisappear", "completion"}},
    };
    for (const Case& c : cases) {
        auto modal = TestPage::named("模态", &log);
        modal->setModalPresentationStyle(c.style);
        modal->setModalTransitionStyle(c.transition);
        log.clear();
        // The completion writes into the same log as the pages, so its place after the last "did"
        // call is checked as well.
        root->presentViewController(modal, true, [&] { log.push_back("completion"); });
        // Presented from inside the navigation stack: by the navigation controller.
        EXPECT_EQ(modal->presentingViewController(), navigation);
        EXPECT_EQ(navigation->presentedViewController(), modal);
        EXPECT_EQ(modal->view()->window(), window);
        // The clock has not moved since the call, so nothing that belongs to the end of the
        // animation may be in the log.
        EXPECT_EQ(log, willCalls(c.presented)); // until the animation ends
        time.runFor(1s);
        EXPECT_EQ(log, c.presented);

        log.clear();
        modal->dismissViewControllerAnimated(true, [&] { log.push_back("completion"); });
        EXPECT_EQ(log, willCalls(c.dismissed));
        time.runFor(1s);
        EXPECT_EQ(log, c.dismissed);
        EXPECT_EQ(navigation->presentedViewController(), nullptr);
        EXPECT_EQ(modal->view()->window(), nullptr);
    }
}

TEST_F(Presentation, APresenterThatIsPresentingRefusesWithALogLine)
{
    auto first = TestPage::named("一", &log);
    auto second = TestPage::named("二", &log);
    navigation->presentViewController(first, false);
    // The request goes from root to the navigation controller, which is busy with the first page.
    // It is not kept for later, so the second page stays free to be presented by another
    // controller below.
    root->presentViewController(second, false);
    EXPECT_EQ(navigation->presentedViewController(), first);
    EXPECT_EQ(second->presentingViewController(), nullptr);
    EXPECT_NE(nv::test::systemLogText().find("is already presenting"), std::string::npos);

    // The presented controller may present in its turn.
    first->presentViewController(second, false);
    EXPECT_EQ(second->presentingViewController(), first);
    // Dismissing the first takes the second with it.
    navigation->dismissViewControllerAnimated(false);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    EXPECT_EQ(first->presentedViewController(), nullptr);
}

TEST_F(Presentation, APresentationAskedForDuringAPushRunsWhenThePushEnds)
{
    auto page = TestPage::named("Nivora", &log);
    auto modal = TestPage::named("模态", &log);
    navigation->pushViewController(page, true);
    bool done = false;
    page->presentViewController(modal, true, [&] { done = true; });
    // The push is still sliding, so the request is waiting. The two seconds that follow cover the
    // rest of the push and then the presentation's own animation, after which its completion has
    // run.
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    time.runFor(2s);
    EXPECT_EQ(navigation->presentedViewController(), modal);
    EXPECT_TRUE(done);
}

} // namespace
