/*
 * Gives a view controller its lazily created view, its title and navigation item, and its lookups
 * up the parent chain. Lifecycle calls go out as messages, and the implementations registered here
 * answer when no subclass or hook does. The first call to view() drives loading: it sends
 * loadView, which is expected to end in setView, then viewDidLoad. m_view is the shared state:
 * while it is null the controller counts as not loaded.
 */
#include "platform/ui/UIViewController.h"

#include "platform/ui/UIScreen.h"
#include "platform/ui/containers/UINavigationController.h"
#include "platform/ui/containers/UITabBarController.h"

void UIViewController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::loadView, [](objc::Object* self, SEL) {
        static_cast<UIViewController*>(self)->setView(UIView::create(UIScreen::mainScreen()->bounds()));
    });
    // The loop works because these selectors share one signature; the appearance selectors take a
    // bool and need their own loop.
    for (auto* selector : {&sel::viewDidLoad, &sel::viewWillLayoutSubviews, &sel::viewDidLayoutSubviews})
        cls->addMethod(*selector, [](objc::Object*, SEL) {});
    for (auto* selector : {&sel::viewWillAppear, &sel::viewDidAppear, &sel::viewWillDisappear, &sel::viewDidDisappear})
        cls->addMethod(*selector, [](objc::Object*, SEL, bool) {});
    cls->addMethod(sel::presentViewController_animated_completion,
                   [](objc::Object* self, SEL, std::shared_ptr<UIViewController> controller, bool animated,
                      std::function<void()> completion) {
                       static_cast<UIViewController*>(self)->present(std::move(controller), animated, std::move(completion));
                   });
    cls->addMethod(sel::dismissViewControllerAnimated_completion,
                   [](objc::Object* self, SEL, bool animated, std::function<void()> completion) {
                       static_cast<UIViewController*>(self)->dismissPresented(animated, std::move(completion));
                   });
}

std::shared_ptr<UIViewController> UIViewController::createAs(objc::Class* cls)
{
    return objc::createInstanceOf<UIViewController>(cls);
}

std::shared_ptr<UIView> UIViewController::view()
{
    // m_view is set before viewDidLoad is sent, so that method can call view() without loading
    // again. A loadView implementation must call setView before it uses view(), because m_view is
    // still null and loadView would be sent once more.
    if (!m_view) {
        loadView();
        if (!m_view) // a loadView that made nothing still leaves a view
            setView(UIView::create(UIScreen::mainScreen()->bounds()));
        viewDidLoad();
    }
    return m_view;
}

void UIViewController::setView(std::shared_ptr<UIView> view)
{
    // The old view's link is cleared only if it still names this controller, so a view already
    // handed to another controller keeps its new owner. Passing null unloads: the next view()
    // loads again and repeats viewDidLoad.
    if (m_view && m_view->viewController().get() == this)
        m_view->setViewController(nullptr);
    m_view = std::move(view);
    if (m_view)
        m_view->setViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
}

void UIViewController::loadView() { objc::send(this, sel::loadView); }
void UIViewController::viewDidLoad() { objc::send(this, sel::viewDidLoad); }
void UIViewController::viewWillAppear(bool animated) { objc::send(this, sel::viewWillAppear, animated); }
void UIViewController::viewDidAppear(bool animated) { objc::send(this, sel::viewDidAppear, animated); }
void UIViewController::viewWillDisappear(bool animated) { objc::send(this, sel::viewWillDisappear, animated); }
void UIViewController::viewDidDisappear(bool animated) { objc::send(this, sel::viewDidDisappear, animated); }
void UIViewController::viewWillLayoutSubviews() { objc::send(this, sel::viewWillLayoutSubviews); }
void UIViewController::viewDidLayoutSubviews() { objc::send(this, sel::viewDidLayoutSubviews); }

void UIViewController::setTitle(std::string title)
{
    m_title = std::move(title);
    navigationItem()->setTitle(m_title);
}

std::shared_ptr<UINavigationItem> UIViewController::navigationItem()
{
    if (!m_navigationItem) {
        m_navigationItem = objc::make<UINavigationItem>();
        m_navigationItem->setTitle(m_title);
    }
    return m_navigationItem;
}

UIResponder* UIViewController::nextResponder() const
{
    // Reads m_view directly, so walking the responder chain never triggers loading.
    return m_view ? m_view->superview().get() : nullptr;
}

std::shared_ptr<UINavigationController> UIViewController::navigationController() const
{
    // Starts at the parent, so a navigation controller does not find itself. For a page in a
    // navigation controller in a tab bar controller, this stops at step one, while
    // tabBarController() needs two.
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(parent))
            return navigation;
    return nullptr;
}


std::shared_ptr<UITabBarController> UIViewController::tabBarController() const
{
    for (auto parent = parentViewController(); parent; parent = parent->parentViewController())
        if (auto tabs = std::dynamic_pointer_cast<UITabBarController>(parent))
            return tabs;
    return nullptr;
}
