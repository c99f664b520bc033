/*
 * Starts the messaging app's interface and keeps hold of it. registerClasses sets up the classes
 * and an application class whose launch method calls launch; that builds the window, the tab bar
 * controller and its four pages, and stores the first two in a single Screen. The accessor screen
 * reads that same object and reset empties it, so a launch after a reset starts from nothing.
 */
#include "hosts/wechat/WeChatApplication.h"

#include "hosts/common/GeneratedIcon.h"
#include "hosts/wechat/ConversationCell.h"
#include "hosts/wechat/IconRowCell.h"
#include "hosts/wechat/ListPageViewController.h"
#include "hosts/wechat/MoreViewController.h"
#include "hosts/wechat/NewMainFrameViewController.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/containers/UINavigationController.h"

namespace nv::hosts::wechat {

namespace {

// The one Screen of the process, made at first use; launch, screen and reset all work on it.
Screen& current()
{
    static Screen screen;
    return screen;
}

std::shared_ptr<UIViewController> inNavigation(const std::shared_ptr<UIViewController>& page)
{
    auto navigation = UINavigationController::createWithRootViewController(page);
    // A tab takes its title from the controller it holds, here the navigation controller, so the
    // page's title is passed on. The page must have its title before this call.
    navigation->setTitle(page->title());
    return navigation;
}

// The order of the returned vector is the order of the tabs.
std::vector<std::shared_ptr<UIViewController>> tabPages()
{
    auto chats = UIViewController::create<NewMainFrameViewController>();
    chats->setTitle("微信");
    auto contacts = ListPageViewController::create(
        "通讯录", {{{"新的朋友", "新", rgb(250, 157, 59)},
                    {"群聊", "群", rgb(7, 193, 96)},
                    {"标签", "标", rgb(16, 174, 255)}},
                   {{"李娜", "李", rgb(250, 81, 81)},
                    {"王强", "王", rgb(175, 82, 222)},
                    {"张伟", "张", rgb(87, 107, 149)}}});
    auto discover = ListPageViewController::create(
        "发现", {{{"朋友圈", "圈", rgb(16, 174, 255)}},
                 {{"扫一扫", "扫", rgb(16, 174, 255)}, {"摇一摇", "摇", rgb(16, 174, 255)}},
                 {{"看一看", "看", rgb(250, 190, 40)}, {"搜一搜", "搜", rgb(250, 81, 81)}}});
    auto more = UIViewController::create<MoreViewController>();
    more->setTitle("我");
    return {inNavigation(chats), inNavigation(contacts), inNavigation(discover), inNavigation(more)};
}

void launch()
{
    Screen& screen = current();
    screen.window = UIView::create<iConsoleWindow>(UIScreen::mainScreen()->bounds());
    screen.window->setBackgroundColor(UIColor::whiteColor());
    screen.tabs = UIViewController::create<UITabBarController>();
    // The tabs get their pages, and the window its root controller, before the window is shown, so
    // it never appears empty.
    screen.tabs->setViewControllers(tabPages());
    screen.window->setRootViewController(screen.tabs);
    screen.window->makeKeyAndVisible();
}

} // namespace

void registerClasses()
{
    // The returned classes are dropped: the calls are made for the registration that comes with
    // asking for a class.
    iConsoleWindow::objcClass();
    ConversationCell::objcClass();
    IconRowCell::objcClass();
    NewMainFrameViewController::objcClass();
    ListPageViewController::objcClass();
    MoreViewController::objcClass();
    objc::Class* cls = objc::registerClass(kApplicationClassName, UIApplication::objcClass());
    // The handler ignores its arguments, as launch keeps its state in the shared Screen.
    cls->addMethod(sel::applicationDidFinishLaunching, [](objc::Object*, SEL, id) { launch(); });
}

const Screen& screen()
{
    return current();
}

void reset()
{
    Screen& screen = current();
    // Before a launch, or on a second reset, there is no window to hide. Otherwise it is hidden
    // first, while there is still a pointer to reach it by.
    if (screen.window)
        screen.window->setHidden(true);
    // Gives up this side's shares in the window and the tab bar controller; they are destroyed if
    // nothing else holds them.
    screen = {};
}

} // namespace nv::hosts::wechat
