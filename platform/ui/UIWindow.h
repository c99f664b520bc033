#pragma once
// Windows: the roots of view trees on the screen. A window starts hidden; it shows
// once made visible and stacks by its level (higher above, later above among equal
// levels). The key window is the one made key last. Every window's tree is laid out
// by the main run loop's before-waiting step.

#include "platform/ui/UIView.h"
#include "platform/ui/UIViewController.h"

#include <memory>
#include <vector>

using UIWindowLevel = double;
inline constexpr UIWindowLevel UIWindowLevelNormal = 0;
inline constexpr UIWindowLevel UIWindowLevelStatusBar = 1000;
inline constexpr UIWindowLevel UIWindowLevelAlert = 2000;

class UIWindow : public UIView {
    NV_OBJC_CLASS(UIWindow, UIView)
public:
    static void registerMethods(objc::Class* cls);

    UIWindow();
    ~UIWindow() override;

    UIWindowLevel windowLevel() const { return m_level; }
    void setWindowLevel(UIWindowLevel level) { m_level = level; }

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    static std::shared_ptr<UIWindow> keyWindow();

    // The root controller's view fills the window; the controller is told when the
    // window shows and hides.
    std::shared_ptr<UIViewController> rootViewController() const { return m_rootViewController; }
    void setRootViewController(std::shared_ptr<UIViewController> controller);

    // Every live window, in creation order.
    static std::vector<std::shared_ptr<UIWindow>> allWindows();
    // The windows that are not hidden, from the bottom of the stack to the top.
    static std::vector<std::shared_ptr<UIWindow>> visibleWindows();

    // Lays out every window's marked views (what the before-waiting step does).
    static void layoutAllWindows();

protected:
    // The status bar's height at the top; at the bottom the home indicator's on a
    // device with a tall status bar.
    UIEdgeInsets ownSafeAreaInsets() const override;

private:
    void setVisible(bool visible);

    UIWindowLevel m_level = UIWindowLevelNormal;
    std::shared_ptr<UIViewController> m_rootViewController;
    bool m_visible = false;
    unsigned long m_stackOrder = 0; // when it was last made visible
};
