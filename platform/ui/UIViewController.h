#pragma once
// View controllers: own a view, loaded on first use ("loadView", then
// "viewDidLoad"), and are told when it appears, disappears and lays out. Every
// lifecycle method is dispatched by selector so hosts and extensions can hook it;
// the bases do nothing.

#include "platform/objc/Message.h"
#include "platform/ui/UIResponder.h"
#include "platform/ui/UIView.h"
#include "platform/ui/containers/UINavigationItem.h"

#include <memory>
#include <string>

class UINavigationController;

namespace sel {
inline constinit objc::TypedSelector<void()> loadView{"loadView"};
inline constinit objc::TypedSelector<void()> viewDidLoad{"viewDidLoad"};
inline constinit objc::TypedSelector<void(bool)> viewWillAppear{"viewWillAppear:"};
inline constinit objc::TypedSelector<void(bool)> viewDidAppear{"viewDidAppear:"};
inline constinit objc::TypedSelector<void(bool)> viewWillDisappear{"viewWillDisappear:"};
inline constinit objc::TypedSelector<void(bool)> viewDidDisappear{"viewDidDisappear:"};
inline constinit objc::TypedSelector<void()> viewWillLayoutSubviews{"viewWillLayoutSubviews"};
inline constinit objc::TypedSelector<void()> viewDidLayoutSubviews{"viewDidLayoutSubviews"};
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
    // A controller of a runtime subclass without a C++ class (a host's controller).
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
    // The nearest navigation controller among the parents, if any.
    std::shared_ptr<UINavigationController> navigationController() const;

    UIResponder* nextResponder() const override;

private:
    std::shared_ptr<UIView> m_view;
    std::string m_title;
    std::shared_ptr<UINavigationItem> m_navigationItem;
    std::weak_ptr<UIViewController> m_parent;
};
