#pragma once
// A stack of view controllers shown one page at a time under a navigation bar.
//
// Views: the controller's view holds a transition view with ONE wrapper view
// (UIViewControllerWrapperView) for the controller's whole life, and the bar on top.
// Page views are swapped inside that wrapper; they fill it and reach under the bar,
// whose height the wrapper passes on as safe area.
//
// Push and pop: a pushed controller has its navigationController set before its
// view loads. While the navigation controller is on screen, the appearance methods
// are sent through the runtime at these moments: "viewWillDisappear:" to the page
// that goes and then "viewWillAppear:" to the page that comes, before the new page's
// view enters the wrapper; "viewDidDisappear:" to the page that went and then
// "viewDidAppear:" to the page that came, once the slide (0.35 s when animated) has
// ended and the old page's view has left the wrapper. Touches are off for the
// controller's view while a slide runs; a push or pop asked for meanwhile runs when
// it ends, as does a presentation. A popped controller is released once its slide
// has ended.

#include "platform/ui/UIViewController.h"
#include "platform/ui/UIViewControllerWrapperView.h"
#include "platform/ui/containers/UINavigationBar.h"

#include <functional>
#include <memory>
#include <vector>

namespace sel {
inline constinit objc::TypedSelector<void(std::shared_ptr<UIViewController>, bool)> pushViewController_animated{
    "pushViewController:animated:"};
inline constinit objc::TypedSelector<std::shared_ptr<UIViewController>(bool)> popViewControllerAnimated{
    "popViewControllerAnimated:"};
} // namespace sel

class UINavigationController : public UIViewController {
    NV_OBJC_CLASS(UINavigationController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr double kTransitionDuration = 0.35;

    // initWithRootViewController:
    static std::shared_ptr<UINavigationController> createWithRootViewController(std::shared_ptr<UIViewController> root);

    UINavigationController();

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return m_stack; }
    std::shared_ptr<UIViewController> topViewController() const;
    const std::shared_ptr<UINavigationBar>& navigationBar() const { return m_bar; }
    const std::shared_ptr<UIViewControllerWrapperView>& wrapperView() const { return m_wrapper; }
    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden);

    void pushViewController(std::shared_ptr<UIViewController> controller, bool animated);
    std::shared_ptr<UIViewController> popViewControllerAnimated(bool animated);
    // Pops every page above the root; only the top one is seen to go.
    void popToRootViewControllerAnimated(bool animated);

    bool isTransitioning() const { return m_transitioning; }
    // Runs `work` now, or when the running slide has ended.
    void afterTransition(std::function<void()> work);

private:
    void push(std::shared_ptr<UIViewController> controller, bool animated);
    std::shared_ptr<UIViewController> pop(bool animated, size_t keep);
    void slide(const std::shared_ptr<UIViewController>& going, const std::shared_ptr<UIViewController>& coming,
               bool forward, bool animated);
    void finishTransition(const std::shared_ptr<UIViewController>& going, const std::shared_ptr<UIViewController>& coming,
                          bool animated);
    void layoutContainer();
    void updateBar();
    void forwardAppearance(const objc::TypedSelector<void(bool)>& selector, bool animated);

    std::vector<std::shared_ptr<UIViewController>> m_stack;
    std::shared_ptr<UINavigationBar> m_bar;
    std::shared_ptr<UIView> m_transitionView;
    std::shared_ptr<UIViewControllerWrapperView> m_wrapper;
    bool m_barHidden = false;
    bool m_onScreen = false;
    bool m_transitioning = false;
    std::vector<std::function<void()>> m_afterTransition;
};
