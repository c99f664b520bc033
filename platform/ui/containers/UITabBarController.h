#pragma once
// Pages side by side behind a tab bar at the bottom; one is shown at a time. Each
// page controller's title names its tab. While the tab bar controller is on screen,
// changing the tab sends "viewWillDisappear:" to the page that goes and
// "viewWillAppear:" to the one that comes, swaps their views, then sends
// "viewDidDisappear:" and "viewDidAppear:". Pages reach under the bar, whose height
// they get as safe area at the bottom.

#include "platform/ui/UIViewController.h"
#include "platform/ui/containers/UITabBar.h"

#include <memory>
#include <vector>

class UITabBarController : public UIViewController {
    NV_OBJC_CLASS(UITabBarController, UIViewController)
public:
    static void registerMethods(objc::Class* cls);

    UITabBarController();

    const std::vector<std::shared_ptr<UIViewController>>& viewControllers() const { return m_pages; }
    void setViewControllers(std::vector<std::shared_ptr<UIViewController>> pages);
    long selectedIndex() const { return m_selected; }
    void setSelectedIndex(long index);
    std::shared_ptr<UIViewController> selectedViewController() const;
    const std::shared_ptr<UITabBar>& tabBar() const { return m_tabBar; }

private:
    void layoutContainer();
    void forwardAppearance(const objc::TypedSelector<void(bool)>& selector, bool animated);

    std::vector<std::shared_ptr<UIViewController>> m_pages;
    long m_selected = 0;
    std::shared_ptr<UITabBar> m_tabBar;
    std::shared_ptr<UIView> m_transitionView;
    bool m_onScreen = false;
};
