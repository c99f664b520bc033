#pragma once
// The control center: a window above every application with a dim background under
// a scroll view of module tiles (a board goes between the two, at index 1). The
// window tree is made once and shown again at each opening.

#include "platform/objc/NSObject.h"
#include "platform/ui/UIWindow.h"
#include "platform/ui/scrolling/UIScrollView.h"

#include <memory>

class CCUIScrollView : public UIScrollView {
    NV_OBJC_CLASS(CCUIScrollView, UIScrollView)
};

class SBControlCenterController : public NSObject {
    NV_OBJC_CLASS(SBControlCenterController, NSObject)
public:
    static void registerMethods(objc::Class* cls);
    SBControlCenterController();

    // Shown, then told it will present; told it will dismiss, then hidden.
    void present();
    void dismiss();

private:
    std::shared_ptr<UIWindow> m_window;
};
