// The charging animation on the virtual clock: the ring and its count, the window's
// life, and the decision behind each battery update of the shell.

#include "tests/extras/ExtrasShellFixture.h"

#include "extras/MMBatteryManager.h"
#include "extras/MMCircleView.h"
#include "extras/MMWirelessBatteryWindow.h"
#include "platform/device/Battery.h"
#include "platform/foundation/Text.h"
#include "platform/ui/CAShapeLayer.h"
#include "platform/ui/TouchDriver.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIVisualEffectView.h"
#include "tests/support/DeviceFolder.h"

#include <functional>
#include <string>
#include <vector>

namespace nv::test {
namespace {

constexpr UIColor kGreen = UIColor::colorWithRed(38 / 255.0, 209 / 255.0, 88 / 255.0, 1);

const nv::device::PowerAdapter kCable = nv::device::cableAdapter();
const nv::device::PowerAdapter kWireless = nv::device::wirelessAdapter();

class ChargingAnimation : public ExtrasShell {
protected:
    void SetUp() override
    {
        ExtrasShell::SetUp();
        // Unplugged with the switch on: armed, and nothing showing any more.
        setSwitch(MMSettingKey::magSafeEnable, true);
        unplug();
        settle(3.5);
    }

    // No window left over the home screen for the next test.
    void TearDown() override { settle(3.5); }

    // Whether the update just made started an animation: the window shows and the
    // arc's sweep is running.
    static bool started()
    {
        if (!MMBatteryManager::exists())
            return false;
        const auto& window = MMBatteryManager::shared().batteryWindow();
        return window->alpha() == 1 && window->circleView()->circleLayer()->animationForKey("StrokeEndKey");
    }

    static MMCircleView& ring() { return *MMBatteryManager::shared().batteryWindow()->circleView(); }
};

TEST_F(ChargingAnimation, TheNumberCountsFromZeroInThirtyStepsOverASecondAndEndsOnTheLevel)
{
    auto view = MMCircleView::create(CGRectMake(0, 0, 330, 330));
    view->setProgress(0.15, true);
    EXPECT_EQ(view->percentLB()->text(), "0%");
    auto sweep = view->circleLayer()->animationForKey("StrokeEndKey");
    ASSERT_TRUE(sweep);
    EXPECT_EQ(sweep->duration(), 1.0);

    std::vector<std::string> shown = {view->percentLB()->text()};
    for (int tick = 0; tick < 90; ++tick) { // 1.5 s in sixtieths
        settle(1.0 / 60);
        if (shown.back() != view->percentLB()->text())
            shown.push_back(view->percentLB()->text());
        if (tick == 29) {
            EXPECT_NEAR(view->circleLayer()->presentationStrokeEnd(time().now()), 0.5, 0.02) << "half way at 0.5 s";
        }
    }
    std::vector<std::string> expected = {"0%"};
    for (int step = 1; step <= 30; ++step)
        expected.push_back(nv::text::format("%.1f%%", 0.5 * step));
    EXPECT_EQ(shown, expected);
    EXPECT_FALSE(view->timer()) << "the count's timer is gone once it ended";
    EXPECT_EQ(view->circleLayer()->strokeEnd(), 1);
}

TEST_F(ChargingAnimation, AProgressOutsideZeroToOneIsLoggedAndClampedWithoutStopping)
{
    struct Case {
        double progress;
        bool valid;
        std::string text;
    };
    for (const Case& c : {Case{0, true, "0.0%"}, Case{1, true, "100.0%"}, Case{1.5, false, "100.0%"},
                          Case{-0.2, false, "0.0%"}}) {
        const size_t logged = systemLogText().size();
        auto view = MMCircleView::create(CGRectMake(0, 0, 330, 330));
        EXPECT_EQ(MMCircleView::validateValue(c.progress), c.valid) << c.progress;
        view->setProgress(c.progress, false);
        EXPECT_EQ(view->percentLB()->text(), c.text) << c.progress;
        EXPECT_EQ(view->progress(), c.valid ? c.progress : (c.progress > 1 ? 1 : 0));
        const bool warned = systemLogText().find("value是包含0、1之间的数值", logged) != std::string::npos;
        EXPECT_EQ(warned, !c.valid) << c.progress;
    }
}

TEST_F(ChargingAnimation, OneAnimationPerConnectionOfACharger)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        bool starts;
    };
    const std::vector<Step> steps = {
        {"plug in", [] { plugIn(40, kCable); }, true},
        {"level rises while charging", [] { plugIn(41, kCable); }, false},
        {"unplug", [] { unplug(41); }, false},
        {"plug in again", [] { plugIn(41, kCable); }, true},
        {"unplug", [] { unplug(41); }, false},
        {"plug in, then unplug and plug back while it shows: that plug is ignored", [] {
             plugIn(41, kCable);
             settle(1.5);
             unplug(41);
             plugIn(41, kCable);
         }, false},
        {"which left it armed: the next update while charging plays", [] { plugIn(42, kCable); }, true},
        {"unplug", [] { unplug(42); }, false},
        {"a charger giving no current", [] { plugIn(41, {0, "pd charger", false, 0}); }, false},
        {"then current flows, but the charging update before disarmed it", [] { plugIn(41, kCable); }, false},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(started(), step.starts) << step.what;
        settle(3.5);
    }
}

TEST_F(ChargingAnimation, TheNumberEndsOnTheLevelInTheColourOfItsBand)
{
    struct Case {
        int level;
        UIColor colour;
    };
    for (const Case& c : {Case{15, UIColor::redColor()}, Case{20, UIColor::redColor()}, Case{50, UIColor::systemBlueColor()},
                          Case{80, UIColor::systemBlueColor()}, Case{81, kGreen}}) {
        plugIn(c.level, kCable);
        ASSERT_TRUE(started()) << c.level;
        settle(1.1);
        EXPECT_EQ(ring().percentLB()->text(), std::to_string(c.level) + ".0%");
        EXPECT_EQ(ring().percentLB()->textColor(), c.colour) << c.level;
        EXPECT_DOUBLE_EQ(ring().progress(), c.level / 100.0);
        unplug(c.level);
        settle(2.5);
    }
}

TEST_F(ChargingAnimation, WirelessOnlyNeedsABaselineAdapterAndStillArmsOnOthers)
{
    setSwitch(MMSettingKey::magSafeWirelessEnable, true);
    plugIn(60, kCable);
    EXPECT_FALSE(started()) << "a cable adapter";
    setSwitch(MMSettingKey::magSafeWirelessEnable, false);
    plugIn(61, kCable);
    EXPECT_FALSE(started()) << "the cable's update disarmed it";
    unplug(61);
    settle(3.5);
    setSwitch(MMSettingKey::magSafeWirelessEnable, true);
    plugIn(61, kWireless);
    EXPECT_TRUE(started()) << "a wireless adapter describes itself with \"baseline\"";
}

TEST_F(ChargingAnimation, WithTheSwitchOffNothingChangesSoTurningItOnWhileChargingPlaysOnce)
{
    setSwitch(MMSettingKey::magSafeEnable, false);
    plugIn(30, kCable);
    EXPECT_FALSE(started());
    settle(3.5);
    plugIn(31, kCable);
    EXPECT_FALSE(started());
    settle(3.5);
    setSwitch(MMSettingKey::magSafeEnable, true);
    plugIn(32, kCable);
    EXPECT_TRUE(started()) << "still armed from the last update the switch let through";
    settle(3.5);
    plugIn(33, kCable);
    EXPECT_FALSE(started());
}

TEST_F(ChargingAnimation, TheWindowCoversTheScreenThenFadesAndLetsTouchesThroughUntilReused)
{
    const auto before = UIWindow::keyWindow();
    ASSERT_TRUE(before) << "the shell's home window is key";
    plugIn(70, kCable);
    ASSERT_TRUE(started());
    const auto window = MMBatteryManager::shared().batteryWindow();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    EXPECT_EQ(window->windowLevel(), UIWindowLevelAlert);
    EXPECT_EQ(window->frame(), CGRectMake(0, 0, screen.size.width, screen.size.height));
    EXPECT_FALSE(window->isHidden());
    auto blur = std::dynamic_pointer_cast<UIBlurEffect>(window->effectView()->effect());
    ASSERT_TRUE(blur);
    EXPECT_EQ(blur->style(), UIBlurEffectStyle::Light);
    EXPECT_EQ(window->effectView()->frame(), window->bounds());
    const CGFloat side = screen.size.width - 60;
    EXPECT_EQ(window->circleView()->frame(),
              CGRectMake(30, (screen.size.height - side) / 2, side, side));
    EXPECT_EQ(ring().radius(), side / 2 - 30);

    settle(2.9);
    EXPECT_EQ(window->alpha(), 1);
    settle(0.4);
    EXPECT_EQ(window->alpha(), 0) << "faded out at 3.0 s";
    EXPECT_FALSE(window->isHidden()) << "and kept in place";
    EXPECT_EQ(UIWindow::keyWindow(), before) << "key status goes back to the shell's window";

    unlock();
    ASSERT_TRUE(nv::ui::TouchDriver([](nv::Duration d) { time().runFor(d); }).doubleTap(emptyHomePoint()).ok());
    settle(1);
    EXPECT_TRUE(locked()) << "the faded window lets the double tap through to the home screen";

    unplug(70);
    settle(3.5);
    plugIn(70, kCable);
    EXPECT_TRUE(started());
    EXPECT_EQ(MMBatteryManager::shared().batteryWindow(), window) << "the same window again";
}

TEST_F(ChargingAnimation, ReleasingTheManagerLogsAndTheNextUseBuildsANewWindow)
{
    plugIn(25, kCable);
    ASSERT_TRUE(started());
    std::weak_ptr<MMWirelessBatteryWindow> first = MMBatteryManager::shared().batteryWindow();
    const size_t logged = systemLogText().size();
    MMBatteryManager::shared().hide();
    EXPECT_FALSE(MMBatteryManager::exists());
    EXPECT_NE(systemLogText().find("单利释放", logged), std::string::npos);
    settle(3.5);
    EXPECT_TRUE(first.expired()) << "nothing else keeps the window";
    unplug(25);
    settle(3.5);
    plugIn(25, kCable);
    EXPECT_TRUE(started());
    EXPECT_NE(MMBatteryManager::shared().batteryWindow(), first.lock());
}

} // namespace
} // namespace nv::test
