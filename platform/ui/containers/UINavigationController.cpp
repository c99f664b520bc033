/*
 * Keeps a stack of view controllers and shows the last one under a bar. The stack changes first:
 * push and pop alter it, have updateBar pass the bar the new items, and then call slide, which
 * moves the two pages and ends in finishTransition. While a slide runs, m_transitioning is set and
 * further pushes, pops and other work wait in m_afterTransition, which finishTransition empties.
 * The flag m_onScreen, kept by forwardAppearance, decides whether pages hear of their appearance
 * during a change.
 */
#include "platform/ui/containers/UINavigationController.h"

#include "platform/objc/Runtime.h"
#include "platform/ui/UIScreen.h"

#include <algorithm>

namespace {

UINavigationController* asNavigation(objc::Object* self)
{
    return static_cast<UINavigationController*>(self);
}

// The views a navigation controller is built of, named as on the phone so that a
// search of the tree by class name finds them.
std::shared_ptr<UIView> containerView(const char* className)
{
    return UIView::createAs(objc::registerClass(className, UIView::objcClass()), UIScreen::mainScreen()->bounds());
}

// How far the page that goes (or the one that comes back) moves aside.
constexpr double kParallax = 0.3;

} // namespace

void UINavigationController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::loadView, [](objc::Object* self, SEL) {
        auto* navigation = asNavigation(self);
        auto container = containerView("UILayoutContainerView");
        navigation->m_transitionView = containerView("UINavigationTransitionView");
        // The bar is added after the transition view and so lies above the pages. The wrapper and
        // the bar already exist from the constructor, so both can be used before the view is
        // loaded.
        container->addSubview(navigation->m_transitionView);
        navigation->m_transitionView->addSubview(navigation->m_wrapper);
        container->addSubview(navigation->m_bar);
        navigation->setView(container);
    });
    cls->addMethod(sel::viewWillLayoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UINavigationController::objcClass(), self, sel::viewWillLayoutSubviews);
        asNavigation(self)->layoutContainer();
    });
    // Its own appearance is passed on to the page on top.
    for (auto* selector : {&sel::viewWillAppear, &sel::viewDidAppear, &sel::viewWillDisappear, &sel::viewDidDisappear})
        cls->addMethod(*selector, [selector](objc::Object* self, SEL, bool animated) {
            // The lambda keeps the address of the global selector object, since forwardAppearance
            // tells the four apart by address.
            objc::sendSuper(UINavigationController::objcClass(), self, *selector, animated);
            asNavigation(self)->forwardAppearance(*selector, animated);
        });
    cls->addMethod(sel::pushViewController_animated,
                   [](objc::Object* self, SEL, std::shared_ptr<UIViewController> controller, bool animated) {
                       asNavigation(self)->push(std::move(controller), animated);
                   });
    cls->addMethod(sel::popViewControllerAnimated, [](objc::Object* self, SEL, bool animated) {
        auto* navigation = asNavigation(self);
        // On an empty stack the subtraction wraps round to a huge number, which does no harm
        // because pop first returns for stacks of one or none.
        return navigation->pop(animated, navigation->m_stack.size() - 1);
    });
}

std::shared_ptr<UINavigationController> UINavigationController::createWithRootViewController(
    std::shared_ptr<UIViewController> root)
{
    auto navigation = objc::make<UINavigationController>();
    // The root is pushed here and not in the constructor because push calls shared_from_this,
    // which needs an object already owned by a shared_ptr.
    navigation->pushViewController(std::move(root), false);
    return navigation;
}

UINavigationController::UINavigationController()
    : m_bar(UIView::create<UINavigationBar>())
    , m_wrapper(UIView::create<UIViewControllerWrapperView>())
{
    // Goes through the message like any other pop, so a subclass that replaces the pop method also
    // handles the back button.
    m_bar->setBackAction([this] { popViewControllerAnimated(true); });
}

std::shared_ptr<UIViewController> UINavigationController::topViewController() const
{
    return m_stack.empty() ? nullptr : m_stack.back();
}

void UINavigationController::setNavigationBarHidden(bool hidden)
{
    m_barHidden = hidden;
    m_bar->setHidden(hidden);
    // The layout pass updates the page's safe area, which depends on the bar; a view not yet
    // loaded is not loaded for this.
    if (isViewLoaded())
        view()->setNeedsLayout();
}

void UINavigationController::pushViewController(std::shared_ptr<UIViewController> controller, bool animated)
{
    objc::send(this, sel::pushViewController_animated, std::move(controller), animated);
}

std::shared_ptr<UIViewController> UINavigationController::popViewControllerAnimated(bool animated)
{
    return objc::send(this, sel::popViewControllerAnimated, animated);
}

void UINavigationController::popToRootViewControllerAnimated(bool animated)
{
    pop(animated, 1);
}

void UINavigationController::afterTransition(std::function<void()> work)
{
    // Work runs at once when nothing slides, so callers must not count on a delay. Empty functions
    // are ignored either way.
    if (m_transitioning)
        m_afterTransition.push_back(std::move(work));
    else if (work)
        work();
}

void UINavigationController::push(std::shared_ptr<UIViewController> controller, bool animated)
{
    // A controller can be in the stack only once; pushing it again, or pushing null, has no
    // effect.
    if (!controller || std::find(m_stack.begin(), m_stack.end(), controller) != m_stack.end())
        return;
    if (m_transitioning) {
        m_afterTransition.push_back([this, controller, animated] { push(controller, animated); });
        return;
    }
    auto going = topViewController();
    // The parent is set before the page's view is fetched, and the container's own view is loaded
    // before the page's, so viewDidLoad of the page finds a complete navigation controller.
    controller->setParentViewController(std::static_pointer_cast<UIViewController>(shared_from_this()));
    m_stack.push_back(controller);
    view();
    controller->view(); // its viewDidLoad already finds the navigation controller
    updateBar();
    slide(going, controller, true, animated);
}

std::shared_ptr<UIViewController> UINavigationController::pop(bool animated, size_t keep)
{
    // The argument keep is the number of controllers that remain, counted from the root. The last
    // controller cannot be popped.
    if (m_stack.size() <= 1 || keep >= m_stack.size())
        return nullptr;
    if (m_transitioning) {
        // A queued pop returns null, since nothing has left the stack yet. It keeps the count
        // worked out at the time of the call.
        m_afterTransition.push_back([this, animated, keep] { pop(animated, keep); });
        return nullptr;
    }
    auto going = m_stack.back();
    // With four controllers and keep = 1, those at 1 and 2 lose their parent now. The one at 3 is
    // still visible, so it keeps its parent until finishTransition.
    for (size_t i = keep; i + 1 < m_stack.size(); ++i)
        m_stack[i]->setParentViewController(nullptr);
    m_stack.resize(keep);
    updateBar();
    slide(going, topViewController(), false, animated);
    return going;
}

void UINavigationController::slide(const std::shared_ptr<UIViewController>& going,
                                   const std::shared_ptr<UIViewController>& coming, bool forward, bool animated)
{
    // Off screen the pages are told nothing; the top one hears of it when the navigation
    // controller itself appears.
    if (m_onScreen) {
        if (going)
            going->viewWillDisappear(animated);
        coming->viewWillAppear(animated);
    }
    auto page = coming->view();
    // The transform is reset before the frame is set, because a view's frame is not meaningful
    // under another transform.
    page->setTransform(CGAffineTransformIdentity);
    page->setFrame(m_wrapper->bounds());
    // A page that comes back goes below the one leaving, which slides off it; a pushed page goes
    // on top.
    if (!forward && going && going->view()->superview() == m_wrapper)
        m_wrapper->insertSubviewBelowSubview(page, going->view().get());
    else
        m_wrapper->addSubview(page);
    // The first page has nothing to replace, so it is shown without a slide even if animation was
    // asked for.
    if (!animated || !going) {
        finishTransition(going, coming, animated);
        return;
    }
    m_transitioning = true;
    view()->setUserInteractionEnabled(false);
    CGFloat width = m_wrapper->bounds().size.width;
    auto goingView = going->view();
    // With a width of 375 a pushed page starts at 375 while the old one moves to -112.5. A pop
    // runs the other way: the page below starts at -112.5 and the old one leaves to 375.
    UIView::performWithoutAnimation(
        [&] { page->setTransform(CGAffineTransformMakeTranslation(forward ? width : -width * kParallax, 0)); });
    // The weak pointer keeps a running animation from prolonging the navigation controller's life.
    std::weak_ptr<UINavigationController> weakSelf = std::static_pointer_cast<UINavigationController>(shared_from_this());
    UIView::animateWithDuration(
        kTransitionDuration, 0, UIViewAnimationOptionCurveEaseOut,
        [&] {
            page->setTransform(CGAffineTransformIdentity);
            goingView->setTransform(CGAffineTransformMakeTranslation(forward ? -width * kParallax : width, 0));
        },
        [weakSelf, going, coming, animated](bool) {
            if (auto navigation = weakSelf.lock())
                navigation->finishTransition(going, coming, animated);
        });
}

void UINavigationController::finishTransition(const std::shared_ptr<UIViewController>& going,
                                              const std::shared_ptr<UIViewController>& coming, bool animated)
{
    bool appear = m_onScreen;
    if (going && going != coming) {
        going->view()->removeFromSuperview();
        // The page may be shown again, so it must not keep the offset of its slide. A page covered
        // by a push is still in the stack and keeps its parent; a popped one loses it here.
        going->view()->setTransform(CGAffineTransformIdentity);
        if (std::find(m_stack.begin(), m_stack.end(), going) == m_stack.end())
            going->setParentViewController(nullptr);
    }
    // Cleared before the callbacks, so that a push made in viewDidAppear starts right away instead
    // of being queued.
    m_transitioning = false;
    view()->setUserInteractionEnabled(true);
    if (appear) {
        if (going)
            going->viewDidDisappear(animated);
        coming->viewDidAppear(animated);
    }
    // The queue is taken out before it runs, because the work may add to it: if the first entry
    // starts an animated push, a second push queues itself again for the next transition.
    auto queued = std::move(m_afterTransition);
    m_afterTransition.clear();
    for (auto& work : queued)
        if (work)
            work();
}

void UINavigationController::updateBar()
{
    auto top = topViewController();
    std::shared_ptr<UINavigationItem> back;
    // The guard also protects the index, which needs at least two controllers.
    if (m_stack.size() > 1)
        back = m_stack[m_stack.size() - 2]->navigationItem();
    m_bar->showItems(top ? top->navigationItem() : nullptr, back);
}

void UINavigationController::layoutContainer()
{
    CGRect b = view()->bounds();
    CGFloat barTop = UINavigationBar::statusBarAreaHeight();
    m_bar->setFrame(CGRectMake(0, barTop, b.size.width, UINavigationBar::kContentHeight));
    m_transitionView->setFrame(b);
    m_wrapper->setFrame(b);
    // With a status bar area of 44 the inset is 88 at the top. The page itself fills the whole
    // wrapper and runs under the bar.
    m_wrapper->setContainerSafeAreaInsets(
        {m_barHidden ? 0 : barTop + UINavigationBar::kContentHeight, 0, 0, 0});
    // During a slide the top page carries a transform, so its frame is left alone.
    if (auto top = topViewController(); top && !m_transitioning)
        top->view()->setFrame(m_wrapper->bounds());
}

void UINavigationController::forwardAppearance(const objc::TypedSelector<void(bool)>& selector, bool animated)
{
    // Set before the page is told it will appear and cleared only after it has disappeared, so a
    // push or pop made inside those callbacks still notifies its pages.
    if (&selector == &sel::viewWillAppear)
        m_onScreen = true;
    // During a slide the top page is skipped here, as slide and finishTransition send the
    // callbacks for both pages.
    if (auto top = topViewController(); top && !m_transitioning)
        objc::send(top, selector, animated);
    if (&selector == &sel::viewDidDisappear)
        m_onScreen = false;
}
