#pragma once
// View controllers: own a view, loaded on first use ("loadView", then
// "viewDidLoad"), and are told when it appears, disappears and lays out. Every
// lifecycle method is dispatched by selector so hosts and extensions can hook it;
// the bases do nothing.

#include "platform/objc/Message.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"
#include "platform/ui/containers/UINavigationItem.h"

#include <functional>
#include <memory>
#include <string>

class UINavigationController;
class UITabBarController;
class UIBarButtonItem;

// Where a popover points: a view (and a rectangle in it) or a bar button item. A
// popover presented without either fails loudly.
class UIPopoverPresentationController : public NSObject {
    NV_OBJC_CLASS(UIPopoverPresentationController, NSObject)
public:
    std::shared_ptr<UIView> sourceView() const { return m_sourceView.lock(); }
    void setSourceView(const std::shared_ptr<UIView>& view) { m_sourceView = view; }
    CGRect sourceRect() const { return m_sourceRect; }
    void setSourceRect(const CGRect& rect) { m_sourceRect = rect; }
    std::shared_ptr<UIBarButtonItem> barButtonItem() const { return m_barButtonItem.lock(); }
    void setBarButtonItem(const std::shared_ptr<UIBarButtonItem>& item) { m_barButtonItem = item; }
    bool hasAnchor() const { return !m_sourceView.expired() || !m_barButtonItem.expired(); }

private:
    std::weak_ptr<UIView> m_sourceView;
    CGRect m_sourceRect;
    std::weak_ptr<UIBarButtonItem> m_barButtonItem;
};

// How a presented controller covers its presenter: full screen (the presenter is told
// it disappears) or over full screen (the presenter stays, and hears nothing).
enum class UIModalPresentationStyle : long {
    FullScreen = 0,
    PageSheet = 1,
    FormSheet = 2,
    CurrentContext = 3,
    Custom = 4,
    OverFullScreen = 5,
    OverCurrentContext = 6,
    Popover = 7,
    Automatic = -2,
};
enum class UIModalTransitionStyle : long { CoverVertical = 0, FlipHorizontal = 1, CrossDissolve = 2, PartialCurl = 3 };

namespace sel {
inline constinit objc::TypedSelector<void()> loadView{"loadView"};
inline constinit objc::TypedSelector<void()> viewDidLoad{"viewDidLoad"};
inline constinit objc::TypedSelector<void(bool)> viewWillAppear{"viewWillAppear:"};
inline constinit objc::TypedSelector<void(bool)> viewDidAppear{"viewDidAppear:"};
inline constinit objc::TypedSelector<void(bool)> viewWillDisappear{"viewWillDisappear:"};
inline constinit objc::TypedSelector<void(bool)> viewDidDisappear{"viewDidDisappear:"};
inline constinit objc::TypedSelector<void()> viewWillLayoutSubviews{"viewWillLayoutSubviews"};
inline constinit objc::TypedSelector<void()> viewDidLayoutSubviews{"viewDidLayoutSubviews"};
inline constinit objc::TypedSelector<void(std::shared_ptr<UIViewController>, bool, std::function<void()>)>
    presentViewController_animated_completion{"presentViewController:animated:completion:", "v@:@B@?"};
inline constinit objc::TypedSelector<void(bool, std::function<void()>)> dismissViewControllerAnimated_completion{
    "dismissViewControllerAnimated:completion:", "v@:B@?"};
} // namespace sel

class UIViewController : public UIResponder {
    NV_OBJC_CLASS(UIViewController, UIResponder)
public:
    static void registerMethods(objc::Class* cls);

    template <typename T = UIViewController>
    static std::shared_ptr<T> create()
    {
        return objc::make<T>();
    }
    // A controller of a class found by name (a bundle's principal class): of its C++
    // type when it has one, else a UIViewController of that runtime class.
    static std::shared_ptr<UIViewController> createAs(objc::Class* cls);

    // The view, loaded on first use.
    std::shared_ptr<UIView> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<UIView> view);

    void loadView();
    void viewDidLoad();
    void viewWillAppear(bool animated);
    void viewDidAppear(bool animated);
    void viewWillDisappear(bool animated);
    void viewDidDisappear(bool animated);
    void viewWillLayoutSubviews();
    void viewDidLayoutSubviews();

    const std::string& title() const { return m_title; }
    void setTitle(std::string title);
    std::shared_ptr<UINavigationItem> navigationItem();

    // The container controller that holds this one (a navigation or tab bar
    // controller), set by the container before the child's view loads.
    std::shared_ptr<UIViewController> parentViewController() const { return m_parent.lock(); }
    void setParentViewController(const std::shared_ptr<UIViewController>& parent) { m_parent = parent; }
    // The nearest navigation (tab bar) controller among the parents, if any.
    std::shared_ptr<UINavigationController> navigationController() const;
    std::shared_ptr<UITabBarController> tabBarController() const;

    // Presentation. The controller that presents is the outermost container of this
    // one (a page inside a navigation controller presents from the navigation
    // controller); one that already presents something refuses, with a log line. The
    // presented view covers the window; the completion runs once the animation (0.3
    // s: sliding up, or fading in for cross-dissolve) has ended. A full-screen
    // presentation tells the presenter it disappears and, at dismissal, appears; an
    // over-full-screen or custom one (alerts) does not. The presented controller is
    // always told. Asked for during a push or pop, it runs when that has ended.
    UIModalPresentationStyle modalPresentationStyle() const { return m_presentationStyle; }
    void setModalPresentationStyle(UIModalPresentationStyle style) { m_presentationStyle = style; }
    void setModalPresentationStyle(long style) { m_presentationStyle = static_cast<UIModalPresentationStyle>(style); }
    UIModalTransitionStyle modalTransitionStyle() const { return m_transitionStyle; }
    void setModalTransitionStyle(UIModalTransitionStyle style) { m_transitionStyle = style; }
    void setModalTransitionStyle(long style) { m_transitionStyle = static_cast<UIModalTransitionStyle>(style); }
    // The popover's anchor, for a controller presented as a popover (else null).
    std::shared_ptr<UIPopoverPresentationController> popoverPresentationController();
    std::shared_ptr<UIViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<UIViewController> presentingViewController() const { return m_presenting.lock(); }
    void presentViewController(std::shared_ptr<UIViewController> controller, bool animated,
                               std::function<void()> completion = nullptr);
    // Sent to the presenter or to the presented controller alike.
    void dismissViewControllerAnimated(bool animated, std::function<void()> completion = nullptr);

    UIResponder* nextResponder() const override;

private:
    void present(std::shared_ptr<UIViewController> controller, bool animated, std::function<void()> completion);
    void dismissPresented(bool animated, std::function<void()> completion);
    std::shared_ptr<UIView> m_view;
    std::string m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    std::weak_ptr<UIViewController> m_parent;
    UIModalPresentationStyle m_presentationStyle = UIModalPresentationStyle::FullScreen;
    UIModalTransitionStyle m_transitionStyle = UIModalTransitionStyle::CoverVertical;
    std::shared_ptr<UIViewController> m_presented;
    std::weak_ptr<UIViewController> m_presenting;
    std::shared_ptr<UIView> m_presentationContainer; // held by the presented controller
    bool m_presentationTransitioning = false;
    std::shared_ptr<UIPopoverPresentationController> m_popover;
};
