/*
 * Keeps a list of pages and puts the view of the selected one under a tab bar. Taps come back from
 * the bar into setSelectedIndex, which swaps the views and colours the tab; layout then sizes the
 * page and passes the bar's height on as safe area. m_onScreen, kept by the forwarded appearance
 * messages, decides whether a swap sends such messages itself. Before loadView has run there is no
 * transition view, so earlier changes are just recorded and picked up there.
 */
#include "platform/ui/containers/UITabBarController.h"

#include "platform/objc/Runtime.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIWindow.h"

namespace {

UITabBarController* asTabs(objc::Object* self)
{
    return static_cast<UITabBarController*>(self);
}

} // namespace

void UITabBarController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::loadView, [](objc::Object* self, SEL) {
        auto* tabs = asTabs(self);
        auto bounds = UIScreen::mainScreen()->bounds();
        auto container = UIView::createAs(objc::registerClass("UILayoutContainerView", UIView::objcClass()), bounds);
        tabs->m_transitionView = UIView::createAs(objc::registerClass("UITransitionView", UIView::objcClass()), bounds);
        // Added before the bar, so pages lie behind it.
        container->addSubview(tabs->m_transitionView);
        container->addSubview(tabs->m_tabBar);
        tabs->setView(container);
        if (auto page = tabs->selectedViewController())
            tabs->m_transitionView->addSubview(page->view());
    });
    cls->addMethod(sel::viewWillLayoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UITabBarController::objcClass(), self, sel::viewWillLayoutSubviews);
        asTabs(self)->layoutContainer();
    });
    // Captures a pointer to the global selector object, whose address forwardAppearance compares.
    for (auto* selector : {&sel::viewWillAppear, &sel::viewDidAppear, &sel::viewWillDisappear, &sel::viewDidDisappear})
        cls->addMethod(*selector, [selector](objc::Object* self, SEL, bool animated) {
            objc::sendSuper(UITabBarController::objcClass(), self, *selector, animated);
            asTabs(self)->forwardAppearance(*selector, animated);
        });
}

UITabBarController::UITabBarController()
    : m_tabBar(UIView::create<UITabBar>())
{
}

std::shared_ptr<UIViewController> UITabBarController::selectedViewController() const
{
    if (m_selected < 0 || m_selected >= static_cast<long>(m_pages.size()))
        return nullptr;
    return m_pages[static_cast<size_t>(m_selected)];
}

void UITabBarController::setViewControllers(std::vector<std::shared_ptr<UIViewController>> pages)
{
    // Must come before m_pages changes, as the selected page is looked up there. A page whose view
    // was never loaded is not made to load it.
    if (auto old = selectedViewController(); old && old->isViewLoaded())
        old->view()->removeFromSuperview();
    // Old parents are cleared first, so a page that is in both lists ends up with this one.
    for (const auto& page : m_pages)
        page->setParentViewController(nullptr);
    m_pages = std::move(pages);
    std::vector<std::string> titles;
    auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
    for (const auto& page : m_pages) {
        page->setParentViewController(self);
        titles.push_back(page->title());
    }
    // -1 stands for no page; selectedViewController then gives null.
    m_selected = m_pages.empty() ? -1 : 0;
    m_tabBar->setTabs(titles, [this](long index) { setSelectedIndex(index); });
    m_tabBar->setSelectedIndex(m_selected);
    if (isViewLoaded())
        if (auto page = selectedViewController()) {
            m_transitionView->addSubview(page->view());
            view()->setNeedsLayout();
        }
}

void UITabBarController::setSelectedIndex(long index)
{
    // A tap on the tab already shown ends here, so its page gets no appearance messages.
    if (index == m_selected || index < 0 || index >= static_cast<long>(m_pages.size()))
        return;
    auto going = selectedViewController();
    auto coming = m_pages[static_cast<size_t>(index)];
    // Set before the messages go out, so a page that asks for the selection finds the coming one.
    m_selected = index;
    m_tabBar->setSelectedIndex(index);
    if (!isViewLoaded())
        return;
    if (m_onScreen) {
        if (going)
            going->viewWillDisappear(false);
        coming->viewWillAppear(false);
    }
    if (going)
        going->view()->removeFromSuperview();
    m_transitionView->addSubview(coming->view());
    view()->setNeedsLayout();
    if (m_onScreen) {
        if (going)
            going->viewDidDisappear(false);
        coming->viewDidAppear(false);
    }
}

void UITabBarController::layoutContainer()
{
    CGRect b = view()->bounds();
    CGFloat bottom = view()->window() ? view()->window()->safeAreaInsets().bottom : 0;
    // With a bottom inset of 34 the bar is 84 high; in a view 812 high it starts at 728.
    CGFloat height = UITabBar::kContentHeight + bottom;
    m_tabBar->setFrame(CGRectMake(0, b.size.height - height, b.size.width, height));
    m_transitionView->setFrame(b);
    m_transitionView->setContainerSafeAreaInsets({0, 0, height, 0});
    if (auto page = selectedViewController())
        page->view()->setFrame(m_transitionView->bounds());
}

void UITabBarController::forwardAppearance(const objc::TypedSelector<void(bool)>& selector, bool animated)
{
    // On before the page hears it will appear and off after it hears it did disappear, so a tab
    // change made inside either call still sends messages.
    if (&selector == &sel::viewWillAppear)
        m_onScreen = true;
    if (auto page = selectedViewController())
        objc::send(page, selector, animated);
    if (&selector == &sel::viewDidDisappear)
        m_onScreen = false;
}
