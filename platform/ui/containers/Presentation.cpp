// Presenting a view controller over another and dismissing it (UIViewController's
// presentation members).

#include "platform/system/SystemLog.h"
#include "platform/objc/Runtime.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/containers/UINavigationController.h"

#include <stdexcept>

namespace {

// Shared by the slide or fade in present and the one in dismissPresented, so both directions take
// equally long.
constexpr double kPresentationDuration = 0.3;

// Whether the presented controller takes the presenter's place on the screen (the
// presenter is then told it disappears).
bool coversPresenter(UIModalPresentationStyle style)
{
    // The styles listed leave the presenter visible, so it gets no appearance callbacks. Any other
    // value, including one added to the enum later, counts as covering.
    switch (style) {
    case UIModalPresentationStyle::OverFullScreen:
    case UIModalPresentationStyle::OverCurrentContext:
    case UIModalPresentationStyle::Custom:
    case UIModalPresentationStyle::Popover:
        return false;
    default:
        return true;
    }
}

std::shared_ptr<UIViewController> outermost(UIViewController* controller)
{
    // Climbs from the controller to the container that has no parent, and gives back the
    // controller itself when it has none. The controller must already be owned by a shared_ptr, or
    // shared_from_this throws.
    auto current = std::static_pointer_cast<UIViewController>(controller->shared_from_this());
    while (auto parent = current->parentViewController())
        current = parent;
    return current;
}

// A navigation controller on the way up from the controller whose slide runs.
std::shared_ptr<UINavigationController> slidingNavigation(UIViewController* controller)
{
    // The search starts at the controller itself, so a navigation controller that is sliding finds
    // itself. With nested ones the innermost that is sliding wins.
    auto current = std::static_pointer_cast<UIViewController>(controller->shared_from_this());
    for (; current; current = current->parentViewController())
        if (auto navigation = std::dynamic_pointer_cast<UINavigationController>(current);
            navigation && navigation->isTransitioning())
            return navigation;
    return nullptr;
}

// Moves the container to where it starts (presenting) or ends (dismissing).
void setOffScreen(UIView& container, UIModalTransitionStyle style)
{
    // Only a cross dissolve works on the alpha; any other style slides. A container 812 points
    // high is moved down by 812, which puts its top edge exactly at the window's bottom.
    if (style == UIModalTransitionStyle::CrossDissolve)
        container.setAlpha(0);
    else
        container.setTransform(CGAffineTransformMakeTranslation(0, container.bounds().size.height));
}

void setOnScreen(UIView& container, UIModalTransitionStyle style)
{
    // Must branch as setOffScreen does: each style has to restore the same property that was
    // changed there, or the container would stay transparent or shifted.
    if (style == UIModalTransitionStyle::CrossDissolve)
        container.setAlpha(1);
    else
        container.setTransform(CGAffineTransformIdentity);
}

} // namespace

void UIViewController::presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                                             std::function<void()> completion)
{
    objc::send(this, sel::presentViewController_animated_completion, std::move(controller), animated, std::move(completion));
}

void UIViewController::dismissViewControllerAnimated(bool animated, std::function<void()> completion)
{
    objc::send(this, sel::dismissViewControllerAnimated_completion, animated, std::move(completion));
}

std::shared_ptr<UIPopoverPresentationController> UIViewController::popoverPresentationController()
{
    // The popover controller is made on first request and then kept, so the anchor a caller sets
    // on it is the one that present checks later.
    if (m_presentationStyle != UIModalPresentationStyle::Popover)
        return nullptr;
    if (!m_popover)
        m_popover = objc::make<UIPopoverPresentationController>();
    return m_popover;
}

void UIViewController::present(std::shared_ptr<UIViewController> controller, bool animated, std::function<void()> completion)
{
    if (!controller)
        return;
    // Checked before any waiting, so the exception reaches the code that asked for the
    // presentation instead of coming out of a navigation controller's queue.
    if (controller->m_presentationStyle == UIModalPresentationStyle::Popover) {
        auto popover = controller->popoverPresentationController();
        if (!popover->hasAnchor())
            throw std::logic_error("presentViewController: " + objc::description(controller.get())
                                   + " is presented as a popover, which needs a source view or a bar button item");
    }
    // While a page slides, the whole call is queued and later starts again from the top, so the
    // checks below see the state after the slide. The captured self keeps this controller alive
    // until then.
    if (auto navigation = slidingNavigation(this)) {
        auto self = std::static_pointer_cast<UIViewController>(shared_from_this());
        navigation->afterTransition([self, controller, animated, completion] { self->present(controller, animated, completion); });
        return;
    }
    // A page inside a navigation controller does not present by itself: the outermost container
    // does, and the m_presented link is kept there. Each presenter holds one presented controller
    // at a time; a further request is logged and dropped without running its completion.
    auto presenter = outermost(this);
    if (presenter->m_presented) {
        nv::syslog::write("presentViewController: " + objc::description(presenter.get()) + " is already presenting "
                          + objc::description(presenter->m_presented.get()) + "; "
                          + objc::description(controller.get()) + " is not presented");
        return;
    }
    // Asking isViewLoaded first avoids loading a view merely to learn that it has no window.
    auto window = presenter->isViewLoaded() ? presenter->view()->window() : nullptr;
    if (!window) {
        nv::syslog::write("presentViewController: the view of " + objc::description(presenter.get())
                          + " is not in a window; " + objc::description(controller.get()) + " is not presented");
        return;
    }
    bool covers = coversPresenter(controller->m_presentationStyle);
    UIModalTransitionStyle style = controller->m_transitionStyle;
    // Both links are set before the view is fetched and the callbacks run, so code in them already
    // finds its presenter. The presenter owns the presented controller; the link back is weak,
    // which avoids an ownership cycle.
    presenter->m_presented = controller;
    controller->m_presenting = presenter;
    auto container = UIView::createAs(objc::registerClass("UITransitionView", UIView::objcClass()), window->bounds());
    controller->m_presentationContainer = container;
    auto page = controller->view();
    page->setFrame(container->bounds());
    if (covers)
        presenter->viewWillDisappear(animated);
    controller->viewWillAppear(animated);
    container->addSubview(page);
    window->addSubview(container);
    // Runs at once without animation, otherwise when the animation ends. Its captures keep both
    // controllers alive until then, and covers is the value read at the start, so the did
    // callbacks match the will callbacks.
    auto finish = [presenter, controller, covers, animated, completion](bool) {
        controller->m_presentationTransitioning = false;
        if (controller->m_presentationContainer)
            controller->m_presentationContainer->setUserInteractionEnabled(true);
        if (covers)
            presenter->viewDidDisappear(animated);
        controller->viewDidAppear(animated);
        if (completion)
            completion();
    };
    if (!animated) {
        finish(true);
        return;
    }
    // Until finish clears this flag, dismissPresented leaves the controller alone.
    controller->m_presentationTransitioning = true;
    container->setUserInteractionEnabled(false);
    // The starting position must not be animated itself, even if the caller is inside an animation
    // block of its own.
    UIView::performWithoutAnimation([&] { setOffScreen(*container, style); });
    UIView::animateWithDuration(kPresentationDuration, [&] { setOnScreen(*container, style); }, finish);
}

void UIViewController::dismissPresented(bool animated, std::function<void()> completion)
{
    // The presenter is this controller, its outermost container, or whoever
    // presented that container.
    auto outer = outermost(this);
    // For a page in a navigation controller N that R presented, a call on the page finds nothing
    // presented by the page or by N, so R becomes the presenter and N is dismissed. Had N
    // presented something, that would go first and N would stay.
    std::shared_ptr<UIViewController> presenter;
    if (m_presented)
        presenter = std::static_pointer_cast<UIViewController>(shared_from_this());
    else if (outer->m_presented)
        presenter = outer;
    else
        presenter = outer->m_presenting.lock();
    auto presented = presenter ? presenter->m_presented : nullptr;
    // With nothing to dismiss the completion still runs. During a running transition the call does
    // nothing.
    if (!presented || presented->m_presentationTransitioning) {
        if (!presented && completion)
            completion();
        return;
    }
    // What the presented controller presents goes with it.
    if (presented->m_presented)
        presented->dismissPresented(false, nullptr);
    bool covers = coversPresenter(presented->m_presentationStyle);
    UIModalTransitionStyle style = presented->m_transitionStyle;
    auto container = presented->m_presentationContainer;
    presented->viewWillDisappear(animated);
    if (covers)
        presenter->viewWillAppear(animated);
    auto finish = [presenter, presented, covers, animated, completion](bool) {
        if (auto container = presented->m_presentationContainer) {
            container->removeFromSuperview();
            presented->view()->removeFromSuperview();
        }
        // The links and the flag are cleared before the did callbacks and the completion, so these
        // can present again straight away. The captured pointer keeps the presented controller
        // alive after its presenter lets go of it.
        presented->m_presentationContainer.reset();
        presented->m_presentationTransitioning = false;
        presenter->m_presented.reset();
        presented->m_presenting.reset();
        presented->viewDidDisappear(animated);
        if (covers)
            presenter->viewDidAppear(animated);
        if (completion)
            completion();
    };
    if (!animated || !container) {
        finish(true);
        return;
    }
    presented->m_presentationTransitioning = true;
    container->setUserInteractionEnabled(false);
    // The container can be left off screen, since present makes a new one for each presentation.
    UIView::animateWithDuration(kPresentationDuration, [&] { setOffScreen(*container, style); }, finish);
}
