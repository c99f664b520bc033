/*
 * Registers the Settings app's classes and builds its interface when the application has finished
 * launching. The launch method puts the root list into a navigation controller and that into a
 * window; launch, screen and reset all work on the one Screen object that current holds.
 */
#include "hosts/preferences/PreferencesApplication.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/preferences/PSUIPrefsListController.h"
#include "platform/preferences/PSTableCell.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"

namespace nv::hosts::settings {

namespace {

// The window's grey shows wherever a page draws nothing.
constexpr UIColor kWindowGrey = rgb(242, 242, 247);

Screen& current()
{
    // Made at first use and kept for the process, so a reference from screen() stays valid over
    // reset(), which only empties the members.
    static Screen screen;
    return screen;
}

void launch()
{
    Screen& screen = current();
    screen.window = UIView::create<UIWindow>(UIScreen::mainScreen()->bounds());
    screen.window->setBackgroundColor(kWindowGrey);
    auto root = UIViewController::create<PSUIPrefsListController>();
    root->setTitle("设置");
    screen.navigation = UINavigationController::createWithRootViewController(root);
    screen.window->setRootViewController(screen.navigation);
    screen.window->makeKeyAndVisible();
}

} // namespace

void registerClasses()
{
    PSSpecifier::objcClass();
    PSTableCell::objcClass();
    PSListController::objcClass();
    PSUIPrefsListController::objcClass();
    objc::Class* cls = objc::registerClass(kApplicationClassName, UIApplication::objcClass());
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) { launch(); });
}

const Screen& screen()
{
    return current();
}

void reset()
{
    Screen& screen = current();
    // There is no window to hide if launch has not run.
    if (screen.window)
        screen.window->setHidden(true);
    screen = {};
}

} // namespace nv::hosts::settings
