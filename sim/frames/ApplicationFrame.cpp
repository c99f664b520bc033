// The application frame of a host: the process, its entry, its extensions and its
// control interface, with one window showing the application's name. The shell's
// frame also has the windows the shell keeps above every application: the lock
// screen while locked and the control center while open. The host applications'
// own classes build on this frame.

#include "platform/device/ApplicationMain.h"
#include "platform/device/control/CurrentDate.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/device/control/ProcessClock.h"
#include "platform/dispatch/NSTimer.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

namespace {

namespace event = nv::device::control::event;

constexpr bool kIsShell = std::string_view(HOST_EXECUTABLE) == "SpringBoard";
// The lock screen and the control center lie above every application's windows.
constexpr UIWindowLevel kLockScreenLevel = UIWindowLevelStatusBar;
constexpr UIWindowLevel kControlCenterLevel = UIWindowLevelStatusBar + 100;

struct FrameWindows {
    std::shared_ptr<UIWindow> main;
    std::shared_ptr<UIWindow> lockScreen;
    std::shared_ptr<UIWindow> controlCenter;
    std::shared_ptr<UILabel> lockClock;
    std::shared_ptr<NSTimer> clockTimer;
};

// The lock screen's clock: the device's time of day.
std::string clockText()
{
    const nv::device::CalendarDate now = nv::device::control::currentDate();
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d:%02d", now.hour, now.minute, now.second);
    return text;
}

FrameWindows& windows()
{
    static FrameWindows frame;
    return frame;
}

std::shared_ptr<UIWindow> makeWindow(UIWindowLevel level, UIColor background, UIColor textColor, const char* title)
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    auto window = UIView::create<UIWindow>(screen);
    window->setWindowLevel(level);
    window->setBackgroundColor(background);
    auto label = UIView::create<UILabel>(CGRectMake(0, screen.size.height / 2 - 20, screen.size.width, 40));
    label->setText(title);
    label->setTextColor(textColor);
    label->setTextAlignment(NSTextAlignment::Center);
    window->addSubview(label);
    return window;
}

nv::Result<void> show(const std::shared_ptr<UIWindow>& window, bool shown)
{
    if (shown)
        window->makeKeyAndVisible();
    else
        window->setHidden(true);
    return {};
}

void launch()
{
    FrameWindows& frame = windows();
    frame.main = makeWindow(UIWindowLevelNormal, UIColor::whiteColor(), UIColor::blackColor(), HOST_TITLE);
    frame.main->makeKeyAndVisible();
    if (!kIsShell)
        return;
    frame.lockScreen = makeWindow(kLockScreenLevel, UIColor{0.1, 0.1, 0.15, 1}, UIColor::whiteColor(), "锁定屏幕");
    frame.controlCenter = makeWindow(kControlCenterLevel, UIColor{0, 0, 0, 0.6}, UIColor::whiteColor(), "控制中心");
    const CGRect screen = UIScreen::mainScreen()->bounds();
    frame.lockClock = UIView::create<UILabel>(CGRectMake(0, 120, screen.size.width, 60));
    frame.lockClock->setTextColor(UIColor::whiteColor());
    frame.lockClock->setTextAlignment(NSTextAlignment::Center);
    frame.lockClock->setText(clockText());
    frame.lockScreen->addSubview(frame.lockClock);
    frame.clockTimer = NSTimer::scheduledTimer(1, true, [](NSTimer*) { windows().lockClock->setText(clockText()); });
    // The shell launches locked.
    frame.lockScreen->makeKeyAndVisible();
    using nv::device::control::onDeviceEvent;
    onDeviceEvent(event::kLock, [](const auto&) {
        (void)show(windows().controlCenter, false);
        return show(windows().lockScreen, true);
    });
    onDeviceEvent(event::kUnlock, [](const auto&) { return show(windows().lockScreen, false); });
    onDeviceEvent(event::kWake, [](const auto&) { return nv::Result<void>(); });
    onDeviceEvent(event::kHome, [](const auto&) { return nv::Result<void>(); });
    onDeviceEvent(event::kApplicationOpened, [](const auto&) { return nv::Result<void>(); });
    onDeviceEvent(event::kControlCenter,
                  [](const auto& arguments) { return show(windows().controlCenter, arguments.at(0) == "open"); });
}

void registerClasses()
{
    objc::Class* cls = objc::registerClass(HOST_EXECUTABLE, UIApplication::objcClass());
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) { launch(); });
}

} // namespace

int main()
{
    return UIApplicationMain({HOST_EXECUTABLE, HOST_BUNDLE, HOST_EXECUTABLE, registerClasses});
}
