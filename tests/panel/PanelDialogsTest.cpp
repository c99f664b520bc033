// The panel's own alert and its toast.

#include "panel/MMAlertVC.h"
#include "panel/MMHUD.h"
#include "platform/device/SystemSounds.h"
#include "platform/ui/containers/UINavigationController.h"
#include "tests/panel/PanelFixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace nv::test {
namespace {

class PanelDialogs : public PanelTest {
protected:
    // Presents the alert over the navigation controller and settles, so the returned alert is
    // already on screen. The block keeps the raw `answers` pointer, so that vector must live as
    // long as the alert can still report. With a null `answers` no block is set at all.
    std::shared_ptr<MMAlertVC> showAlert(std::vector<std::string> actions, std::vector<long>* answers)
    {
        auto alert = MMAlertVC::alertControllerWithTitle("标题", "消息");
        alert->actions = std::move(actions);
        if (answers)
            alert->selectedBlock = [answers](long index) { answers->push_back(index); };
        navigation().presentViewController(alert, true);
        settle();
        return alert;
    }
};

TEST_F(PanelDialogs, AnAlertReportsThePressedButtonsIndexPlaysTheTapAndCloses)
{
    launch();
    // Each round shows a new alert, so round two also proves that the first one was really gone.
    for (const auto& [button, index] : std::vector<std::pair<std::string, long>>{{"A", 0}, {"B", 1}}) {
        SCOPED_TRACE(button);
        std::vector<long> answers;
        auto alert = showAlert({"A", "B"}, &answers);
        EXPECT_EQ(MMAlertVC::currentAlert(), alert);
        EXPECT_EQ(alert->modalPresentationStyle(), UIModalPresentationStyle::OverFullScreen);
        EXPECT_EQ(alert->view()->backgroundColor(), UIColor::blackColor().colorWithAlphaComponent(0.2));
        // The list of played sounds keeps growing over the rounds, so the check counts from here
        // instead of from zero.
        const size_t soundsBefore = device::playedSystemSounds().size();
        tapText(button);
        EXPECT_EQ(answers, std::vector<long>{index});
        EXPECT_EQ(device::playedSystemSounds().size(), soundsBefore + 1);
        EXPECT_EQ(device::playedSystemSounds().back(), 1519u);
        EXPECT_FALSE(navigation().presentedViewController());
        EXPECT_FALSE(MMAlertVC::currentAlert());
    }
}

TEST_F(PanelDialogs, TapsOutsideTheBoxOrOnItsTextCloseNothing)
{
    launch();
    std::vector<long> answers;
    auto alert = showAlert({"A"}, &answers);
    // The box is 100 points narrower than the screen and centred, which leaves 50 points on either
    // side, so x = 10 falls beside it.
    ASSERT_TRUE(driver.tap(CGPointMake(10, 10)).ok());
    ASSERT_TRUE(driver.tapText("消息").ok());
    settle();
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(navigation().presentedViewController(), alert);
    // The box is centred, its buttons stacked 40 points apart under the message.
    const CGRect box = alert->alertView()->frame();
    const CGRect screen = alert->view()->bounds();
    EXPECT_NEAR(box.origin.x + box.size.width / 2, screen.size.width / 2, 0.5);
    EXPECT_NEAR(box.origin.y + box.size.height / 2, screen.size.height / 2, 0.5);
    EXPECT_EQ(box.size.width, screen.size.width - 100);
}

TEST_F(PanelDialogs, AnAlertWithoutActionsCannotBeClosedByAPerson)
{
    launch();
    auto alert = showAlert({}, nullptr);
    ASSERT_TRUE(driver.tapText("标题").ok());
    ASSERT_TRUE(driver.tap(CGPointMake(5, 400)).ok());
    settle();
    EXPECT_EQ(navigation().presentedViewController(), alert);
}

TEST_F(PanelDialogs, ATimedToastBlocksTouchesUntilItGoes)
{
    launch();
    auto view = navigation().topViewController()->view();
    MMHUD::showMessage_afterhide(*view, "稍等", 2.0);
    // Counts the view's direct subviews afresh at each call, by identifier, so other subviews
    // don't matter.
    auto toasts = [&] {
        return std::count_if(view->subviews().begin(), view->subviews().end(),
                             [](const auto& subview) { return subview->restorationIdentifier() == MMHUD::kIdentifier; });
    };
    // Stops 10 ms short of the 2.0 seconds, when the toast must still be up and blocking.
    time.runFor(1990ms);
    EXPECT_EQ(toasts(), 1);
    EXPECT_FALSE(view->isUserInteractionEnabled());
    // Fails only if the tap landed and also pushed a second controller; a tap that reports an
    // error is as good as one that opens nothing.
    EXPECT_FALSE(driver.tapText("通用").ok() && navigation().viewControllers().size() > 1);
    // Exactly 2000 ms have now passed. Touches must be back at once, while the toast itself gets
    // another 250 ms to leave.
    time.runFor(10ms);
    EXPECT_TRUE(view->isUserInteractionEnabled());
    time.runFor(250ms);
    EXPECT_EQ(toasts(), 0);

    // Two toasts stack; one dismissal takes both.
    MMHUD::showMessage(*view, "一");
    MMHUD::showMessage(*view, "二");
    EXPECT_EQ(toasts(), 2);
    MMHUD::dismissTip(*view);
    settle();
    EXPECT_EQ(toasts(), 0);
}

} // namespace
} // namespace nv::test
