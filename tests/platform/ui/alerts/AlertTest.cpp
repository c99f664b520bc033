/*
 * Presents alerts and action sheets from a page inside a navigation controller and works them by
 * simulated taps and typing. Presentation and dismissal animate on the virtual clock, so the tests
 * advance time before they look at the outcome. A tapped button first dismisses its alert and then
 * runs its handler. Layout checks force a layout pass and compare button frames, and misuse is
 * expected to throw std::logic_error.
 */
#include "../containers/PageFixtures.h"

#include "tests/support/VirtualTime.h"
#include "platform/ui/DeviceProfile.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/text/Keyboard.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace std::chrono_literals;

namespace {

using nv::test::TestPage;
using Log = std::vector<std::string>;

class Alerts : public nv::test::NavigationWindowTest {
protected:
    // The current profile outlives a single test, so the switch to a pad is undone here even when
    // an assertion ends that test early.
    void TearDown() override { nv::device::setCurrentProfile(nv::device::phoneProfile()); }
};

TEST_F(Alerts, AHandlerRunsAfterTheDismissalAndMayPresentTheNextAlert)
{
    auto first = UIAlertController::alertControllerWithTitle("是否开启声音", "", UIAlertControllerStyle::Alert);
    auto second = UIAlertController::alertControllerWithTitle("通话视频", "", UIAlertControllerStyle::Alert);
    second->addAction(UIAlertAction::actionWithTitle("设置来电视频", UIAlertActionStyle::Default));
    // It starts as true so that a handler that never runs fails the check below, just like one
    // that runs before the dismissal is over.
    bool presentingDuringHandler = true;
    first->addAction(UIAlertAction::actionWithTitle("开启", UIAlertActionStyle::Default, [&](auto action) {
        EXPECT_EQ(action->title(), "开启");
        presentingDuringHandler = navigation->presentedViewController() != nullptr;
        // This works because the navigation controller presents nothing at this moment; a request
        // made while the first alert was still up would be refused.
        root->presentViewController(second, true);
    }));
    first->addAction(UIAlertAction::actionWithTitle("关闭", UIAlertActionStyle::Default));
    root->presentViewController(first, true);
    time.runFor(1s);
    // Alerts tell the presenter nothing.
    EXPECT_TRUE(log.empty());

    ASSERT_TRUE(driver.tapText("开启").ok());
    time.runFor(1s);
    EXPECT_FALSE(presentingDuringHandler);
    EXPECT_EQ(navigation->presentedViewController(), second);
    EXPECT_TRUE(log.empty());
}

TEST_F(Alerts, TwoButtonsShareARowWithCancelOnTheLeftAndMoreAreStacked)
{
    auto alert = UIAlertController::alertControllerWithTitle("注销设备", "", UIAlertControllerStyle::Alert);
    auto confirm = UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default);
    auto cancel = UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel);
    alert->addAction(confirm);
    alert->addAction(cancel);
    // An alert takes one cancel action at most, and the second is rejected with an exception.
    EXPECT_THROW(alert->addAction(UIAlertAction::actionWithTitle("再取消", UIAlertActionStyle::Cancel)), std::logic_error);
    root->presentViewController(alert, false);
    window->layoutIfNeeded();
    // Cancel was added second yet must be on the left, so its place comes from its style and not
    // from the order of adding.
    CGRect left = alert->buttonForAction(*cancel)->frame(), right = alert->buttonForAction(*confirm)->frame();
    EXPECT_EQ(left.origin.x, 0);
    EXPECT_EQ(right.origin.x, UIAlertController::kAlertWidth / 2);
    EXPECT_EQ(left.origin.y, right.origin.y);
    // The alert is centred vertically: 844 / 2 = 422.
    EXPECT_EQ(CGRectGetMidY(alert->contentView()->frame()), 422);

    auto sheet = UIAlertController::alertControllerWithTitle("选择元素", "选择元素后", UIAlertControllerStyle::ActionSheet);
    for (const char* title : {"文字", "图片", "视频"})
        sheet->addAction(UIAlertAction::actionWithTitle(title, UIAlertActionStyle::Default));
    sheet->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    EXPECT_THROW(sheet->addTextFieldWithConfigurationHandler(nullptr), std::logic_error);
    // The alert has to go first, since a controller that is already presenting turns down another
    // presentation.
    alert->dismissViewControllerAnimated(false);
    root->presentViewController(sheet, false);
    window->layoutIfNeeded();
    // Starting at -1 lets the first button pass even at the very top. Positions are converted to
    // window coordinates, so the buttons compare correctly whatever views hold them, and each must
    // start strictly lower than the one before. After the loop lastTop belongs to the cancel
    // button, which was added last.
    CGFloat lastTop = -1;
    for (const auto& action : sheet->actions()) {
        CGRect frame = sheet->buttonForAction(*action)->convertRectToView(sheet->buttonForAction(*action)->bounds(), nullptr);
        EXPECT_GT(frame.origin.y, lastTop) << *action->title();
        lastTop = frame.origin.y;
    }
    EXPECT_LE(lastTop + UIAlertController::kSheetButtonHeight, 844 - 34); // above the home indicator
}

TEST_F(Alerts, TypingIntoTheAlertsTextField)
{
    auto alert = UIAlertController::alertControllerWithTitle(std::nullopt, "创建模版", UIAlertControllerStyle::Alert);
    alert->addTextFieldWithConfigurationHandler([](const auto& field) { field->setPlaceholder("请输入模版名称"); });
    std::string typed;
    alert->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Default));
    alert->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default,
                                                    [&](auto) { typed = alert->textFields()[0]->text(); }));
    root->presentViewController(alert, true);
    time.runFor(1s);

    EXPECT_FALSE(nv::ui::keyboard::isVisible());
    // Typing needs a first responder; until the field is tapped there is none, and the call
    // reports failure.
    EXPECT_FALSE(nv::ui::keyboard::typeText("x").ok());
    ASSERT_TRUE(driver.tapView(*alert->textFields()[0]).ok());
    EXPECT_TRUE(alert->textFields()[0]->isFirstResponder());
    ASSERT_TRUE(nv::ui::keyboard::typeText("我的模版1").ok());
    // One step back removes one whole character, here the final 1, and leaves the four Chinese
    // characters, which take several bytes each in UTF-8.
    ASSERT_TRUE(nv::ui::keyboard::deleteBackward().ok());
    EXPECT_EQ(alert->textFields()[0]->text(), "我的模版");
    ASSERT_TRUE(driver.tapText("确定").ok());
    time.runFor(1s);
    EXPECT_EQ(typed, "我的模版");
}

TEST_F(Alerts, AnActionSheetOnAPadNeedsAnAnchor)
{
    nv::device::setCurrentProfile(nv::device::padProfile());
    auto sheet = UIAlertController::alertControllerWithTitle("选择元素", "", UIAlertControllerStyle::ActionSheet);
    sheet->addAction(UIAlertAction::actionWithTitle("文字", UIAlertActionStyle::Default));
    // The failed attempt must leave nothing half presented, because the same sheet is presented
    // again once it has a source view.
    EXPECT_THROW(root->presentViewController(sheet, false), std::logic_error);
    EXPECT_EQ(navigation->presentedViewController(), nullptr);
    sheet->popoverPresentationController()->setSourceView(root->view());
    root->presentViewController(sheet, false);
    EXPECT_EQ(navigation->presentedViewController(), sheet);
}

} // namespace
