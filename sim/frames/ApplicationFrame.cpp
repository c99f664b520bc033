// The application frame of a host: the process, its entry, its extensions and its
// control interface, with one window showing the application's name. The host
// applications' own classes build on this frame.

#include "platform/device/ApplicationMain.h"
#include "platform/ui/UIApplication.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

#include <memory>

namespace {

std::shared_ptr<UIWindow> g_window;

void showFrameWindow()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    g_window = UIView::create<UIWindow>(screen);
    g_window->setBackgroundColor(UIColor::whiteColor());
    auto label = UIView::create<UILabel>(CGRectMake(0, screen.size.height / 2 - 20, screen.size.width, 40));
    label->setText(HOST_TITLE);
    label->setTextAlignment(NSTextAlignment::Center);
    g_window->addSubview(label);
    g_window->makeKeyAndVisible();
}

void registerClasses()
{
    objc::Class* cls = objc::registerClass(HOST_EXECUTABLE, UIApplication::objcClass());
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) { showFrameWindow(); });
}

} // namespace

int main()
{
    return UIApplicationMain({HOST_EXECUTABLE, HOST_BUNDLE, HOST_EXECUTABLE, registerClasses});
}
