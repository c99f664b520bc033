/*
 * Builds the lock window once, then shows, hides, lays out and refreshes it on request. The window
 * and the controller are kept in the shared shell state, while the labels and minute timers sit in
 * one process-wide LockViews. The controller's class has to be registered before buildLockScreen,
 * which finds it by name, and loading its view runs viewDidLoad, which creates the labels. From
 * then on the timers rewrite the clock and date.
 */
#include "hosts/springboard/LockScreen.h"

#include "hosts/springboard/Shell.h"
#include "hosts/springboard/Wallpaper.h"
#include "platform/device/control/DeviceRequests.h"
#include "platform/device/control/CurrentDate.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/objc/Runtime.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>

namespace nv::shell {
namespace {

// Above every application's windows.
constexpr UIWindowLevel kLockScreenLevel = UIWindowLevelStatusBar;
// The least upward travel, in points, that counts as an unlocking swipe.
constexpr CGFloat kUnlockDistance = 100;

// Filled in stages: the labels when the footer's view loads, firstMinute at the end of
// buildLockScreen, and everyMinute only once firstMinute has fired.
struct LockViews {
    std::shared_ptr<UILabel> clock;
    std::shared_ptr<UILabel> date;
    std::shared_ptr<UILabel> battery;
    std::shared_ptr<NSTimer> firstMinute;
    std::shared_ptr<NSTimer> everyMinute;
};

LockViews& lockViews()
{
    static LockViews& views = *new LockViews; // lives as long as the process, as the shell's state
    return views;
}

// Needs the clock and date labels to exist, since neither is checked for null.
void showTime()
{
    lockViews().clock->setText(lockClockText());
    lockViews().date->setText(lockDateText());
}

std::shared_ptr<UILabel> makeLabel(const CGRect& frame, const UIFont& font, NSTextAlignment alignment)
{
    auto label = UIView::create<UILabel>(frame);
    label->setFont(font);
    label->setTextColor(UIColor::whiteColor());
    label->setTextAlignment(alignment);
    return label;
}

// Called from the footer's viewDidLoad. The frames are computed from the main screen's bounds, not
// from the view's own, which buildLockScreen sets separately.
void buildFooterContent(UIView* view)
{
    const CGFloat width = UIScreen::mainScreen()->bounds().size.width;
    const CGFloat height = UIScreen::mainScreen()->bounds().size.height;
    LockViews& views = lockViews();
    views.battery = makeLabel(CGRectMake(width - 180, 14, 160, 20), UIFont::boldSystemFontOfSize(15), NSTextAlignment::Right);
    view->addSubview(views.battery);
    views.date = makeLabel(CGRectMake(0, 120, width, 28), UIFont::systemFontOfSize(21), NSTextAlignment::Center);
    view->addSubview(views.date);
    views.clock = makeLabel(CGRectMake(0, 146, width, 100), UIFont::boldSystemFontOfSize(86), NSTextAlignment::Center);
    view->addSubview(views.clock);
    // Without this first fill the labels would stay empty until the minute timer fires.
    showTime();
    auto hint = makeLabel(CGRectMake(0, height - 70, width, 22), UIFont::systemFontOfSize(15), NSTextAlignment::Center);
    hint->setText("向上轻扫以解锁");
    view->addSubview(hint);
    // A swipe up asks the device to unlock; it tells every process.
    auto swipe = objc::make<UIPanGestureRecognizer>();
    // y grows downwards, so an upward drag is negative: ending at -120 asks for the unlock, ending
    // at -80 returns. Nothing is hidden here; the screen goes away when the unlock event calls
    // hideLockScreen.
    swipe->addAction([](UIGestureRecognizer& recognizer) {
        auto& pan = static_cast<UIPanGestureRecognizer&>(recognizer);
        if (pan.state() != UIGestureRecognizerState::Ended || pan.translationInView(nullptr).y > -kUnlockDistance)
            return;
        if (auto asked = nv::device::control::askDevice("Unlock"); !asked)
            nv::syslog::write("lock screen: " + asked.error().message);
    });
    view->addGestureRecognizer(swipe);
}

} // namespace

std::string lockClockText()
{
    const nv::device::CalendarDate now = nv::device::control::currentDate();
    char text[16];
    // Both fields are padded to two digits, so five past nine reads "09:05".
    std::snprintf(text, sizeof text, "%02d:%02d", now.hour, now.minute);
    return text;
}

std::string lockDateText()
{
    static constexpr const char* kWeekdays[] = {"日", "一", "二", "三", "四", "五", "六"};
    const nv::device::CalendarDate now = nv::device::control::currentDate();
    // Weekday 0 is Sunday, and the remainder keeps the index inside the seven names, so 7 gives
    // Sunday too. Month and day are not padded.
    return std::to_string(now.month) + "月" + std::to_string(now.day) + "日 星期" + kWeekdays[now.weekday % 7];
}

void registerLockScreenClasses()
{
    objc::Class* footer = objc::registerClass("CSFixedFooterViewController", UIViewController::objcClass());
    // The lambda keeps the footer class to tell sendSuper where the super call starts, whatever
    // the class of self. The superclass goes first, then the content is built.
    footer->addMethod(sel::viewDidLoad, [footer](objc::Object* self, SEL) {
        objc::sendSuper(footer, self, sel::viewDidLoad);
        buildFooterContent(static_cast<UIViewController*>(self)->view().get());
    });
    // These only forward to the superclass, but they give the footer class implementations of its
    // own, so replacing one here leaves other controllers alone.
    for (auto* selector : {&sel::viewWillLayoutSubviews, &sel::viewDidLayoutSubviews})
        footer->addMethod(*selector, [footer](objc::Object* self, SEL cmd) { objc::sendSuper<void()>(footer, self, cmd); });
    // Registered apart from the layout methods because these carry the animated flag, which must
    // be passed on.
    for (auto* selector : {&sel::viewWillAppear, &sel::viewDidAppear, &sel::viewWillDisappear})
        footer->addMethod(*selector, [footer](objc::Object* self, SEL cmd, bool animated) {
            objc::sendSuper<void(bool)>(footer, self, cmd, animated);
        });
}

// Runs once, after the wallpaper manager exists. Subviews stack in the order they are added:
// wallpaper, shade, then the footer's view on top.
void buildLockScreen()
{
    Shell& s = shell();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    s.lockWindow = UIView::create<UIWindow>(screen);
    s.lockWindow->setWindowLevel(kLockScreenLevel);
    s.lockWindow->setBackgroundColor(UIColor::blackColor());
    auto wallpaper = UIView::create<UIImageView>(screen);
    wallpaper->setContentMode(UIViewContentMode::ScaleAspectFill);
    wallpaper->setClipsToBounds(true);
    s.lockWindow->addSubview(wallpaper);
    // Handing the image view to the configuration lets a wallpaper set later reach it.
    std::static_pointer_cast<SBFWallpaperConfigurationManager>(s.wallpaperManager)->configuration()->addImageView(wallpaper);
    // The lock screen darkens the wallpaper a little, so its white text reads.
    auto shade = UIView::create(screen);
    shade->setBackgroundColor(UIColor::blackColor().colorWithAlphaComponent(0.2));
    shade->setUserInteractionEnabled(false);
    s.lockWindow->addSubview(shade);
    // Stays hidden until showLockScreen.
    s.lockWindow->setHidden(true);

    s.lockScreen = UIViewController::createAs(objc_getClass("CSFixedFooterViewController"));
    s.lockScreen->view()->setFrame(screen);
    s.lockWindow->addSubview(s.lockScreen->view());

    // The clock and the date turn with the minute, on the device's time.
    const double untilNextMinute = 60 - nv::device::control::currentDate().second;
    // A one-shot timer reaches the minute's edge before the repeating one starts: at second 41 it
    // waits 19 seconds, at second 0 a full 60. Starting the 60-second timer straight away would
    // turn the clock 41 seconds late in the first case.
    lockViews().firstMinute = NSTimer::scheduledTimer(untilNextMinute, false, [](NSTimer*) {
        showTime();
        lockViews().everyMinute = NSTimer::scheduledTimer(60, true, [](NSTimer*) { showTime(); });
    });
}

void showLockScreen()
{
    Shell& s = shell();
    objc::send(s.lockScreen, sel::viewWillAppear, false);
    s.lockWindow->setHidden(false);
    // Marking the view first forces a layout pass even if nothing has changed, and it finishes
    // before viewDidAppear is sent.
    s.lockScreen->view()->setNeedsLayout();
    s.lockScreen->view()->layoutIfNeeded();
    objc::send(s.lockScreen, sel::viewDidAppear, false);
}

// Changes only the window and the controller; the caller updates the shell's locked flag.
void hideLockScreen()
{
    Shell& s = shell();
    objc::send(s.lockScreen, sel::viewWillDisappear, true);
    s.lockWindow->setHidden(true);
    objc::send(s.lockScreen, sel::viewDidDisappear, true);
}

void layOutLockScreen()
{
    Shell& s = shell();
    s.lockScreen->view()->setNeedsLayout();
    s.lockScreen->view()->layoutIfNeeded();
}

void showBatteryOnLockScreen(const std::string& text)
{
    // The label is null until the footer's view has loaded; text that arrives earlier is dropped.
    if (lockViews().battery)
        lockViews().battery->setText(text);
}

} // namespace nv::shell
