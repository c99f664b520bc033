/*
 * Registers the home screen's classes and builds its two windows, the wallpaper's below and the
 * home screen's above. registerHomeScreenClasses must run first, because buildHomeScreen looks the
 * controller's class up by name. The build then works from the bottom edge upwards: the dock's top
 * fixes where the dots go, and the pages take the space above them. The windows and the controller
 * are kept in the shared shell object.
 */
#include "hosts/springboard/HomeScreen.h"

#include "hosts/springboard/HomeScreenViews.h"
#include "hosts/springboard/Shell.h"
#include "hosts/springboard/Wallpaper.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/scrolling/UIScrollView.h"

namespace nv::shell {
namespace {

constexpr CGFloat kDockHeight = 96;
constexpr CGFloat kDockMargin = 12;
constexpr CGFloat kHomeIndicatorSpace = 22;
// The wallpaper lies behind every other window of the shell.
constexpr UIWindowLevel kWallpaperLevel = UIWindowLevelNormal - 1;

objc::Class* homeScreenClass()
{
    return objc_getClass("SBHomeScreenViewController");
}

// Host controllers call super in their lifecycle methods, so hooks on
// UIViewController see them.
void addLifecycleCallingSuper(objc::Class* cls)
{
    // The signature is spelled out for sendSuper because the selector is a run-time value here.
    // The captured class, not the class of self, marks where the search for super starts;
    // otherwise an instance of a subclass would come back to this same method without end.
    for (auto* selector : {&sel::viewDidLoad, &sel::viewWillLayoutSubviews, &sel::viewDidLayoutSubviews})
        cls->addMethod(*selector, [cls](objc::Object* self, SEL cmd) { objc::sendSuper<void()>(cls, self, cmd); });
    for (auto* selector : {&sel::viewWillAppear, &sel::viewWillDisappear})
        cls->addMethod(*selector,
                       [cls](objc::Object* self, SEL cmd, bool animated) { objc::sendSuper<void(bool)>(cls, self, cmd, animated); });
}

std::shared_ptr<UIWindow> makeWindow(UIWindowLevel level)
{
    auto window = UIView::create<UIWindow>(UIScreen::mainScreen()->bounds());
    window->setWindowLevel(level);
    return window;
}

std::shared_ptr<UIImageView> makeWallpaperView(const CGRect& frame)
{
    auto view = UIView::create<UIImageView>(frame);
    view->setContentMode(UIViewContentMode::ScaleAspectFill);
    view->setClipsToBounds(true);
    return view;
}

} // namespace

void registerHomeScreenClasses()
{
    objc::Class* home = objc::registerClass("SBHomeScreenViewController", UIViewController::objcClass());
    addLifecycleCallingSuper(home);
    SBIconView::objcClass();
    SBIconListView::objcClass();
    SBDockView::objcClass();
    SBIconListPageControl::objcClass();
    SBIconScrollView::objcClass();
}

void buildHomeScreen()
{
    Shell& s = shell();
    const CGRect screen = UIScreen::mainScreen()->bounds();
    const CGFloat width = screen.size.width;

    s.wallpaperWindow = makeWindow(kWallpaperLevel);
    s.wallpaperWindow->setBackgroundColor(UIColor::blackColor());
    auto wallpaper = makeWallpaperView(screen);
    s.wallpaperWindow->addSubview(wallpaper);
    // Needs the shell's wallpaperManager to be set before the build, and to be of this class.
    std::static_pointer_cast<SBFWallpaperConfigurationManager>(s.wallpaperManager)->configuration()->addImageView(wallpaper);
    s.wallpaperWindow->makeKeyAndVisible();

    s.homeWindow = makeWindow(UIWindowLevelNormal);
    s.homeScreen = UIViewController::createAs(homeScreenClass());
    auto home = s.homeScreen->view();
    home->setFrame(screen);
    s.homeWindow->addSubview(home);
    // Made key after the wallpaper's window, so the home window ends up as the key one.
    s.homeWindow->makeKeyAndVisible();
    home->layoutIfNeeded();

    // On a screen 844 points high this is 844 - 22 - 96 = 726. The dots then start at 692 and the
    // pages end at 686, six points above them.
    const CGFloat dockTop = screen.size.height - kHomeIndicatorSpace - kDockHeight;
    // Made through its initializer on its own class, and added at once.
    auto dots = std::dynamic_pointer_cast<SBIconListPageControl>(
        objc::send(objc::make<SBIconListPageControl>(), sel::initWithFrame, CGRectMake(0, dockTop - 34, width, 24)));
    // The initializer may be replaced and return nothing or another kind of object; the cast then
    // gives null, and the home screen is built without dots.
    if (dots)
        home->addSubview(dots);

    auto pagesView = UIView::create<SBIconScrollView>(CGRectMake(0, 0, width, dockTop - 40));
    pagesView->setClipsToBounds(true);
    // The scroll view is its own delegate, which is how it hears that a drag has ended and settles
    // on a page.
    pagesView->setDelegate(pagesView);
    const auto pages = homePages();
    // One screen width for each page: two pages on a width of 390 give 780.
    pagesView->setContentSize({width * static_cast<CGFloat>(pages.size()), dockTop - 40});
    std::vector<std::shared_ptr<SBIconListView>> lists;
    for (size_t page = 0; page < pages.size(); ++page) {
        auto list = UIView::create<SBIconListView>(CGRectMake(width * static_cast<CGFloat>(page), 0, width, dockTop - 40));
        list->setApplications(pages[page]);
        pagesView->addSubview(list);
        lists.push_back(list);
    }
    if (dots) {
        // The dots were added earlier but must stay in front, so the pages are inserted beneath
        // them.
        home->insertSubviewBelowSubview(pagesView, dots.get());
        dots->setNumberOfPages(static_cast<long>(pages.size()));
        pagesView->setPageControl(dots);
    } else {
        home->addSubview(pagesView);
    }
    // Done only now, when every list is within the home view's tree.
    for (const auto& list : lists)
        list->layoutIfNeeded();

    auto dock = UIView::create<SBDockView>(CGRectMake(kDockMargin, dockTop, width - 2 * kDockMargin, kDockHeight));
    dock->setApplications(dockApplications());
    home->addSubview(dock);
    dock->layoutIfNeeded();
    // With its content in, the home view is laid out once more.
    home->layoutIfNeeded();
}

} // namespace nv::shell
