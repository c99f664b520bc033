/*
 * Keeps a process-wide list of windows and hands out strong references from it. The first window
 * also hooks layoutAllWindows to the main run loop. Showing or hiding passes through setVisible,
 * which renews the stacking number and tells the root controller, while setRootViewController
 * sends matching calls when the root changes in a visible window. The key window is held weakly,
 * so being key does not keep a window alive.
 */
#include "platform/ui/UIWindow.h"

#include "platform/dispatch/NSRunLoop.h"
#include "platform/ui/DeviceProfile.h"

#include <algorithm>

namespace {

// Windows of the process, alive ones only: a window enters in its constructor and
// leaves in its destructor. Views belong to the main thread.
std::vector<UIWindow*>& registry()
{
    static std::vector<UIWindow*> windows;
    return windows;
}

std::weak_ptr<UIWindow>& keyWindowRef()
{
    static std::weak_ptr<UIWindow> key;
    return key;
}

unsigned long nextStackOrder()
{
    static unsigned long order = 0;
    return ++order;
}

void installLayoutStep()
{
    // Later windows find the flag set, so the observer is added once and a pass does not lay out
    // the windows several times.
    static bool installed = false;
    if (installed)
        return;
    installed = true;
    NSRunLoop::mainRunLoop().addBeforeWaitingObserver([] { UIWindow::layoutAllWindows(); });
}

} // namespace

void UIWindow::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::setHidden, [](objc::Object* self, SEL, bool hidden) {
        objc::sendSuper(UIWindow::objcClass(), self, sel::setHidden, hidden);
        static_cast<UIWindow*>(self)->setVisible(!hidden);
    });
}

UIWindow::UIWindow()
{
    // Matches m_visible, which starts false, so the first show counts as a change.
    layer()->setHidden(true);
    registry().push_back(this);
    installLayoutStep();
}

UIWindow::~UIWindow()
{
    std::erase(registry(), this);
}

std::vector<std::shared_ptr<UIWindow>> UIWindow::allWindows()
{
    std::vector<std::shared_ptr<UIWindow>> windows;
    // The lock fails for a window still in its constructor or already being destroyed, and such a
    // window is left out.
    for (UIWindow* window : registry())
        if (auto strong = std::static_pointer_cast<UIWindow>(window->weak_from_this().lock()))
            windows.push_back(std::move(strong));
    return windows;
}

std::vector<std::shared_ptr<UIWindow>> UIWindow::visibleWindows()
{
    auto windows = allWindows();
    std::erase_if(windows, [](const auto& w) { return w->isHidden(); });
    std::stable_sort(windows.begin(), windows.end(), [](const auto& a, const auto& b) {
        // Level decides first: a window at level 0 shown last still sorts below one at level 1000.
        if (a->m_level != b->m_level)
            return a->m_level < b->m_level;
        return a->m_stackOrder < b->m_stackOrder;
    });
    return windows;
}

void UIWindow::layoutAllWindows()
{
    // The loop walks a list of strong references, so layout code may create or release windows
    // without upsetting it.
    for (const auto& window : allWindows())
        window->layoutIfNeeded();
}

void UIWindow::makeKeyAndVisible()
{
    makeKeyWindow();
    setHidden(false);
}

void UIWindow::makeKeyWindow()
{
    keyWindowRef() = std::static_pointer_cast<UIWindow>(shared_from_this());
}

bool UIWindow::isKeyWindow() const
{
    return keyWindowRef().lock().get() == this;
}

std::shared_ptr<UIWindow> UIWindow::keyWindow()
{
    return keyWindowRef().lock();
}

void UIWindow::setRootViewController(std::shared_ptr<UIViewController> controller)
{
    if (controller == m_rootViewController)
        return;
    // The member is empty while the old controller hears its disappearance calls, so
    // rootViewController() returns null during them.
    auto old = std::move(m_rootViewController);
    if (old) {
        if (m_visible)
            old->viewWillDisappear(false);
        if (old->isViewLoaded())
            old->view()->removeFromSuperview();
        if (m_visible)
            old->viewDidDisappear(false);
    }
    m_rootViewController = std::move(controller);
    if (!m_rootViewController)
        return;
    auto view = m_rootViewController->view();
    view->setFrame(bounds());
    if (m_visible)
        m_rootViewController->viewWillAppear(false);
    addSubview(view);
    if (m_visible)
        m_rootViewController->viewDidAppear(false);
}

UIEdgeInsets UIWindow::ownSafeAreaInsets() const
{
    auto profile = nv::device::currentProfile();
    CGFloat bottom = 0;
    // A bar of 44 gives a bottom inset of 34 on a phone, and one of 24 gives 20 on a pad; a bar of
    // exactly 20 gives 0.
    if (profile.statusBarHeight > 20)
        bottom = profile.idiom == UIUserInterfaceIdiom::Pad ? 20 : 34;
    return UIEdgeInsetsMax(UIView::ownSafeAreaInsets(), {profile.statusBarHeight, 0, bottom, 0});
}

void UIWindow::setVisible(bool visible)
{
    // Taken before the early return, so showing a window that is already visible still raises it
    // above others of its level, without repeating the appearance calls.
    if (visible)
        m_stackOrder = nextStackOrder();
    if (visible == m_visible)
        return;
    m_visible = visible;
    if (visible)
        setNeedsLayout();
    if (!m_rootViewController)
        return;
    if (visible) {
        m_rootViewController->viewWillAppear(false);
        m_rootViewController->viewDidAppear(false);
    } else {
        m_rootViewController->viewWillDisappear(false);
        m_rootViewController->viewDidDisappear(false);
    }
}
